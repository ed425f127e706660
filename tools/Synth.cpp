/*
 * Makes sounds as float samples and shapes them in place. A tone is built sample by sample from
 * frequency, wave and amplitude functions, and sounds can then be mixed, faded and scaled to a
 * peak. Nothing is clipped on the way, so a mix may pass full scale until it is normalized.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

Sound Sound::silence(double seconds, int rate)
{
    Sound s;
    s.rate = rate;
    s.samples.assign(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
    return s;
}

// Adds the other sound from the given second on, growing this one if needed. Samples are added one
// to one, so both should have the same rate, and the start must not be negative.
void Sound::mix(const Sound& other, double at, double gain)
{
    const auto start = static_cast<std::size_t>(std::lround(at * rate));
    if (samples.size() < start + other.samples.size())
        samples.resize(start + other.samples.size(), 0.0f);
    for (std::size_t i = 0; i < other.samples.size(); ++i)
        samples[start + i] += static_cast<float>(other.samples[i] * gain);
}

void Sound::normalize(double peakDb)
{
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    // Silence has no peak to scale by and would divide by zero.
    if (peak <= 0)
        return;
    // For a target of -20 dB, which is 0.1, and a peak of 0.5, the scale is 0.2.
    const double scale = std::pow(10.0, peakDb / 20) / peak;
    for (float& v : samples)
        v = static_cast<float>(v * scale);
}

void Sound::softenEdges(double seconds)
{
    // At most half the sound, so the two ramps never overlap.
    const auto n = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void Sound::fadeOut(double seconds)
{
    const auto n = std::min(samples.size() / 4, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

namespace Synth {

double Noise::next()
{
    // xorshift32: cheap, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the state to the range from -1 to 1. The state must not start at zero, since the shifts
    // would keep it there.
    return state_ / 2147483648.0 - 1.0;
}

Filter::Filter(Kind kind, double rate, double frequency, double q) : kind_(kind), rate_(rate), q_(q)
{
    tune(frequency);
}

// Changes the coefficients but not the stored past samples, so the frequency can be swept while
// the filter runs.
void Filter::tune(double frequency)
{
    // The upper limit stays below half the rate, where the filter would break down.
    frequency = std::clamp(frequency, 10.0, rate_ * 0.45);
    const double w = 2 * kPi * frequency / rate_;
    const double alpha = std::sin(w) / (2 * q_), c = std::cos(w);
    const double a0 = 1 + alpha;
    switch (kind_) {
    case LowPass:
        b0_ = (1 - c) / 2 / a0;
        b1_ = (1 - c) / a0;
        b2_ = b0_;
        break;
    case HighPass:
        b0_ = (1 + c) / 2 / a0;
        b1_ = -(1 + c) / a0;
        b2_ = b0_;
        break;
    case BandPass:
        b0_ = alpha / a0;
        b1_ = 0;
        b2_ = -alpha / a0;
        break;
    }
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

double Filter::process(double x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be moved on before the newer ones are overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double sine(double phase) { return std::sin(2 * kPi * phase); }

double saw(double phase, double frequency, double rate)
{
    // Harmonics above half the rate would fold back as false tones: 1000 Hz at 44100 allows 22.
    const int harmonics = std::max(1, static_cast<int>(rate / 2 / std::max(frequency, 1.0)));
    double v = 0;
    for (int k = 1; k <= std::min(harmonics, 60); ++k)
        v += std::sin(2 * kPi * k * phase) / k;
    return v * 0.55;
}

double square(double phase, double frequency, double rate)
{
    const int harmonics = std::max(1, static_cast<int>(rate / 2 / std::max(frequency, 1.0)));
    double v = 0;
    for (int k = 1; k <= std::min(harmonics, 60); k += 2)
        v += std::sin(2 * kPi * k * phase) / k;
    return v * 0.8;
}

// Rises in a straight line, then falls to about 37% after each decay time. An attack of zero skips
// the rise and its division.
double strike(double t, double attack, double decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

Sound tone(double seconds, const std::function<double(double)>& frequency,
           const std::function<double(double, double)>& wave, const std::function<double(double)>& amplitude,
           int rate)
{
    Sound s = Sound::silence(seconds, rate);
    double phase = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = frequency(t);
        s.samples[i] = static_cast<float>(wave(phase, f) * amplitude(t));
        // Phase is added up step by step, in turns, so a sliding frequency causes no jump in the
        // wave. Dropping whole turns keeps it precise.
        phase += f / rate;
        phase -= std::floor(phase);
    }
    s.fadeOut();
    return s;
}

} // namespace Synth
