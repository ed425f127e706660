#include "SoundEffects.h"

#include <cmath>

using namespace Synth;

namespace SoundEffects {

namespace {

constexpr int kRate = 44100;

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A bell-like ping: a pure partial and an inharmonic one that dies sooner.
Sound bell(double frequency, double seconds, double decay)
{
    return tone(
        seconds, [frequency](double) { return frequency; },
        // Partials above what the sound can carry are left out rather than folded back.
        [](double p, double f) {
            return sine(p) + (f * 2.76 < 20000 ? 0.35 * sine(p * 2.76) : 0) + (f * 5.4 < 20000 ? 0.12 * sine(p * 5.4) : 0);
        },
        [decay](double t) { return strike(t, 0.002, decay); });
}

// Noise through a band-pass filter whose centre moves from `from` to `to` Hz.
Sound sweptNoise(double seconds, double from, double to, double q, double attack, double decay, std::uint32_t seed)
{
    Sound s = Sound::silence(seconds, kRate);
    Noise noise(seed);
    Filter f(Filter::BandPass, kRate, from, q);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.tune(from * std::pow(to / from, t / seconds));
        s.samples[i] = static_cast<float>(f.process(noise.next()) * strike(t, attack, decay));
    }
    s.fadeOut();
    return s;
}

// A brass-like note: a saw wave whose brightness swells and fades with the note.
Sound brass(double frequency, double seconds, double vibrato)
{
    Sound s = Sound::silence(seconds + 0.08, kRate);
    Filter f(Filter::LowPass, kRate, 600, 1.4);
    double phase = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double amp = t < 0.025 ? t / 0.025 : t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.03);
        const double fq = frequency * (1 + vibrato * std::min(1.0, t / seconds) * std::sin(2 * kPi * 5.5 * t));
        f.tune(500 + 2600 * amp * (t < 0.12 ? t / 0.12 : std::exp(-(t - 0.12) / (seconds * 1.4))));
        s.samples[i] = static_cast<float>(f.process(saw(phase, fq, kRate)) * amp);
        phase += fq / kRate;
        phase -= std::floor(phase);
    }
    s.fadeOut();
    return s;
}

Sound finish(Sound s, double peakDb)
{
    s.normalize(peakDb);
    s.softenEdges();
    return s;
}

} // namespace

Sound lineFliesOut()
{
    // A rising zing with a rush of air and a few sparkles as the balls leave.
    Sound s = tone(
        0.5, [](double t) { return 380 * std::pow(2.0, std::min(t, 0.3) / 0.3 * 2.2); },
        [](double p, double) { return sine(p) + 0.3 * sine(2 * p) + 0.1 * sine(3 * p); },
        [](double t) { return strike(t, 0.006, 0.16); });
    s.mix(sweptNoise(0.45, 700, 5200, 1.8, 0.05, 0.12, 7), 0, 0.9);
    // A pop at the start: the line lets go of the board.
    s.mix(tone(
              0.05, [](double t) { return 300 + 700 * std::exp(-t / 0.008); }, [](double p, double) { return sine(p); },
              [](double t) { return strike(t, 0.0005, 0.012); }),
          0, 0.9);
    const double pings[5][2] = {{0.07, 2637}, {0.13, 3136}, {0.2, 3951}, {0.27, 3520}, {0.34, 4186}};
    for (const auto& p : pings)
        s.mix(bell(p[1], 0.15, 0.04), p[0], 0.18);
    return finish(s, -4);
}

Sound ballsFell(int variant)
{
    // A wooden knock: a low thump that drops in pitch, with a short click on top.
    const double base = 150 + 38 * variant;
    Sound s = tone(
        0.16, [base](double t) { return base * (1 + 0.9 * std::exp(-t / 0.012)); },
        [](double p, double) { return sine(p) + 0.25 * sine(2 * p); }, [](double t) { return strike(t, 0.001, 0.04); });
    s.mix(sweptNoise(0.03, 1600 + 300 * variant, 1400, 3, 0.0005, 0.006, 11 + variant), 0, 0.7);
    if (variant == 2)
        s.mix(tone(
                  0.12, [base](double t) { return base * 1.3 * (1 + 0.8 * std::exp(-t / 0.01)); }, [](double p, double) { return sine(p); },
                  [](double t) { return strike(t, 0.001, 0.03); }),
              0.045, 0.6);
    return finish(s, -8);
}

Sound boardSettled()
{
    // Two marbles coming to rest against each other: click, then a softer click.
    Sound s = Sound::silence(0.28, kRate);
    s.mix(bell(2093, 0.12, 0.03), 0.0, 0.9);
    s.mix(bell(2637, 0.12, 0.025), 0.085, 0.55);
    s.mix(sweptNoise(0.02, 5000, 4000, 2, 0.0005, 0.004, 23), 0, 0.3);
    return finish(s, -9);
}

Sound timeWarning()
{
    // A clock's tick with a beep in it: unmistakably the clock, short enough to repeat.
    Sound s = tone(
        0.11, [](double) { return 1046.5; }, [](double p, double f) { return square(p, f, kRate) * 0.6 + sine(p) * 0.4; },
        [](double t) { return t < 0.055 ? strike(t, 0.002, 0.5) : std::exp(-(t - 0.055) / 0.012); });
    s.mix(sweptNoise(0.02, 3200, 2600, 4, 0.0003, 0.004, 31), 0, 1.2);
    return finish(s, -10);
}

Sound select()
{
    // A soft upward blip.
    Sound s = tone(
        0.09, [](double t) { return 620 + 360 * std::min(1.0, t / 0.04); },
        [](double p, double) { return sine(p) + 0.18 * sine(2 * p); }, [](double t) { return strike(t, 0.002, 0.028); });
    return finish(s, -8);
}

Sound refuse()
{
    // Two dull descending buzzes: "nuh-uh".
    Sound s = Sound::silence(0.26, kRate);
    const double notes[2][2] = {{0.0, 233.1}, {0.12, 174.6}};
    for (const auto& n : notes) {
        Sound buzz = tone(
            0.11, [f = n[1]](double) { return f; }, [](double p, double f) { return square(p, f, kRate); },
            [](double t) { return t < 0.003 ? t / 0.003 : t < 0.085 ? 1.0 : std::exp(-(t - 0.085) / 0.008); });
        Filter lp(Filter::LowPass, kRate, 1100, 0.8);
        for (float& v : buzz.samples)
            v = static_cast<float>(lp.process(v));
        s.mix(buzz, n[0]);
    }
    return finish(s, -12);
}

Sound cascadeBonus()
{
    // A quick rising arpeggio of bells: the chain pays.
    Sound s = Sound::silence(0.7, kRate);
    const int notes[5] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        s.mix(bell(noteHz(notes[i]), 0.5, 0.22), i * 0.055, i == 4 ? 0.8 : 0.6);
    s.mix(sweptNoise(0.5, 6000, 9000, 1.2, 0.05, 0.12, 41), 0.05, 0.08);
    return finish(s, -4);
}

Sound gameOver()
{
    // The sad descending horn: three short notes and a long one that wobbles away.
    Sound s = Sound::silence(2.3, kRate);
    const int notes[4] = {67, 66, 65, 64};
    const double lengths[4] = {0.34, 0.34, 0.34, 1.2};
    double at = 0.02;
    for (int i = 0; i < 4; ++i) {
        s.mix(brass(noteHz(notes[i] - 12), lengths[i], i == 3 ? 0.03 : 0.0), at, 0.8);
        s.mix(brass(noteHz(notes[i] - 24), lengths[i], i == 3 ? 0.03 : 0.0), at, 0.35);
        at += lengths[i] + 0.06;
    }
    return finish(s, -3);
}

Sound swap(int variant)
{
    // A swish of air as two balls trade places, and a soft tap as they land.
    const double from[3] = {700, 950, 600}, to[3] = {2600, 3200, 2100};
    Sound s = sweptNoise(0.18, from[variant], to[variant], 3.5, 0.04, 0.05, 51 + variant);
    s.mix(tone(
              0.05, [](double) { return 880; }, [](double p, double) { return sine(p); },
              [](double t) { return strike(t, 0.001, 0.012); }),
          0.13, 0.15);
    return finish(s, -9);
}

Sound levelBonus()
{
    // A short fanfare ending on a bright major chord.
    Sound s = Sound::silence(1.8, kRate);
    const int run[4] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i)
        s.mix(brass(noteHz(run[i]), 0.1, 0), i * 0.12, 0.7);
    s.mix(brass(noteHz(run[3]), 0.16, 0), 0.36, 0.8);
    const int chord[4] = {72, 76, 79, 84};
    for (int n : chord)
        s.mix(brass(noteHz(n), 0.9, 0.006), 0.6, 0.45);
    for (int i = 0; i < 4; ++i)
        s.mix(bell(noteHz(chord[i] + 12), 0.6, 0.2), 0.6 + i * 0.04, 0.25);
    return finish(s, -3);
}

Sound floorBounce(int variant)
{
    // A rubber ball slapping the floor: a quick dropping "pok" with a dull thud.
    const double base = 520 - 70 * variant;
    Sound s = tone(
        0.13, [base](double t) { return base * (0.6 + 0.4 * std::exp(-t / 0.02)); },
        [](double p, double) { return sine(p) + 0.15 * sine(3 * p); }, [](double t) { return strike(t, 0.0008, 0.028); });
    Sound thud = sweptNoise(0.04, 500, 300, 1.5, 0.0005, 0.01, 61 + variant);
    s.mix(thud, 0, 0.8);
    return finish(s, -11);
}

Sound timeUp()
{
    // An alarm bell: a hammer striking fast, dying away.
    Sound s = Sound::silence(1.2, kRate);
    for (int k = 0; k < 17; ++k) {
        const double at = k / 17.0;
        Sound strikeSound = tone(
            0.12, [](double) { return 1318.5; },
            [](double p, double) { return sine(p) + 0.5 * sine(p * 2.41) + 0.25 * sine(p * 3.9); },
            [](double t) { return strike(t, 0.001, 0.05); });
        s.mix(strikeSound, at, std::pow(0.93, k));
    }
    s.mix(brass(noteHz(57), 0.8, 0.0), 0.0, 0.35);
    return finish(s, -3);
}

} // namespace SoundEffects
