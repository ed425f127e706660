#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Mono audio being made: samples in -1..1 at a fixed rate.
struct Sound {
    int rate = 44100;
    std::vector<float> samples;

    static Sound silence(double seconds, int rate = 44100);
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    // Adds `other` starting at `at` seconds, scaled by `gain`, growing this sound if needed.
    void mix(const Sound& other, double at, double gain = 1.0);
    // Scales the sound so that its loudest sample reaches `peakDb` (0 dB = full scale).
    void normalize(double peakDb);
    // Short fades at both ends so that no sound starts or stops with a click.
    void softenEdges(double seconds = 0.002);
    // A fade over the last `seconds`: every piece ends on silence, so that pieces can
    // be cut short and laid over each other without clicks.
    void fadeOut(double seconds = 0.006);
};

// Small building blocks for the effects and the music's instruments. Everything is
// deterministic: the noise source has a fixed seed.
namespace Synth {

constexpr double kPi = 3.14159265358979323846;

class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x2545F491u) : state_(seed) {}
    double next(); // -1..1
private:
    std::uint32_t state_;
};

// Second-order filter (the usual audio-cookbook forms); the frequency may be moved while it runs.
class Filter {
public:
    enum Kind { LowPass, HighPass, BandPass };
    Filter(Kind kind, double rate, double frequency, double q);
    void tune(double frequency);
    double process(double x);

private:
    Kind kind_;
    double rate_, q_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Wave shapes over a phase in cycles; the band-limited ones stop below half the rate.
double sine(double phase);
double saw(double phase, double frequency, double rate);
double square(double phase, double frequency, double rate);

// Rise in `attack` seconds, then fall away exponentially with time constant `decay`.
double strike(double t, double attack, double decay);

// A tone whose frequency and loudness follow functions of time.
Sound tone(double seconds, const std::function<double(double)>& frequency,
           const std::function<double(double phase, double frequency)>& wave,
           const std::function<double(double)>& amplitude, int rate = 44100);

} // namespace Synth
