#include "Instruments.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Synth;

namespace {

// 4 x 8363 Hz: C-4 of a sample recorded at this rate plays it at a quarter of its pitch.
constexpr double kRate = 33452;

// Tunes the sample so that its fundamental sounds at middle C on note C-4.
void tune(XmSample& s, double fundamental)
{
    const double semitones = 12 * std::log2(261.6256 * kRate / (fundamental * 8363.0));
    s.relativeNote = static_cast<int>(std::floor(semitones));
    s.finetune = static_cast<int>(std::lround((semitones - s.relativeNote) * 128));
    if (s.finetune > 127) {
        s.finetune -= 128;
        ++s.relativeNote;
    }
}

std::vector<std::int16_t> toPcm(const std::vector<double>& v, double peak)
{
    double top = 0;
    for (double x : v)
        top = std::max(top, std::fabs(x));
    const double scale = top > 0 ? peak * 32767 / top : 0;
    std::vector<std::int16_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(v[i] * scale));
    return out;
}

// A held tone from whole-numbered harmonics of a period of `period` samples: every
// period is identical, so the loop over the last periods has no seam. A brighter
// onset (`attack` seconds) leads into it.
XmSample heldTone(int period, const std::vector<double>& harmonics, const std::vector<double>& onset, double attack,
                  int loopPeriods)
{
    const auto attackSamples = static_cast<std::size_t>(std::ceil(attack * kRate / period)) * period;
    const std::size_t total = attackSamples + static_cast<std::size_t>(loopPeriods) * period;
    std::vector<double> v(total);
    for (std::size_t i = 0; i < total; ++i) {
        const double phase = static_cast<double>(i % period) / period;
        const double t = static_cast<double>(i) / kRate;
        const double bright = i < attackSamples ? std::exp(-t / (attack / 3)) : 0.0;
        double x = 0;
        for (std::size_t k = 0; k < harmonics.size(); ++k) {
            const double extra = k < onset.size() ? onset[k] * bright : 0.0;
            x += (harmonics[k] + extra) * sine((k + 1) * phase);
        }
        v[i] = x;
    }
    XmSample s;
    s.data = toPcm(v, 0.9);
    s.loopStart = static_cast<int>(attackSamples);
    s.loopLength = loopPeriods * period;
    tune(s, kRate / period);
    return s;
}

// A struck sound that dies away by itself: no loop.
XmSample struck(double seconds, double fundamental, const std::function<double(double t, double phase)>& voice)
{
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> v(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = voice(static_cast<double>(i) / kRate, phase);
        phase += fundamental / kRate;
    }
    // End on silence: a short fade so no click remains.
    const std::size_t fade = std::min<std::size_t>(n / 4, 400);
    for (std::size_t i = 0; i < fade; ++i)
        v[n - 1 - i] *= static_cast<double>(i) / fade;
    XmSample s;
    s.data = toPcm(v, 0.9);
    tune(s, fundamental);
    return s;
}

XmSample drum(double seconds, const std::function<double(double t, Noise& noise)>& voice, std::uint32_t seed)
{
    Noise noise(seed);
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = voice(static_cast<double>(i) / kRate, noise);
    XmSample s;
    s.data = toPcm(v, 0.95);
    s.relativeNote = 24; // C-4 plays at 4 x 8363 Hz: the recorded rate
    return s;
}

} // namespace

XmInstrument Instruments::make(const std::string& preset)
{
    XmInstrument in;
    in.name = preset;
    if (preset == "bass") {
        // Round and warm, a little bite at the start of each note.
        in.sample = heldTone(128, {1.0, 0.55, 0.28, 0.14, 0.07, 0.03}, {0.2, 0.4, 0.5, 0.4, 0.3, 0.2}, 0.05, 8);
        in.envelope = {{0, 64}, {8, 54}, {40, 40}, {120, 30}, {300, 24}};
        in.fadeout = 2048;
    } else if (preset == "pad") {
        // Two voices a hair apart (periods 128 and 127) beat slowly: a soft chorus.
        // The loop spans 127 x 128 samples, a whole number of periods of both.
        const int a = 128, b = 127, loop = a * b;
        std::vector<double> v(loop);
        const double amps[8] = {1.0, 0.45, 0.3, 0.16, 0.1, 0.05, 0.03, 0.02};
        for (int i = 0; i < loop; ++i) {
            double x = 0;
            for (int k = 0; k < 8; ++k)
                x += amps[k] * (sine((k + 1) * static_cast<double>(i % a) / a) +
                                0.8 * sine((k + 1) * static_cast<double>(i % b) / b));
            v[static_cast<std::size_t>(i)] = x;
        }
        in.sample.data = toPcm(v, 0.85);
        in.sample.loopStart = 0;
        in.sample.loopLength = loop;
        tune(in.sample, kRate / a);
        in.envelope = {{0, 0}, {14, 48}, {30, 40}, {60, 36}};
        in.sustainPoint = 3;
        in.fadeout = 700;
        in.vibratoDepth = 2;
        in.vibratoRate = 12;
        in.vibratoSweep = 40;
    } else if (preset == "marimba") {
        const double f = kRate / 64;
        in.sample = struck(0.9, f, [](double t, double p) {
            return sine(p) * std::exp(-t / 0.32) + 0.45 * sine(4 * p) * std::exp(-t / 0.06) +
                   0.12 * sine(9.8 * p) * std::exp(-t / 0.015) + 0.08 * sine(2 * p) * std::exp(-t / 0.2);
        });
    } else if (preset == "bell") {
        const double f = kRate / 64;
        in.sample = struck(1.4, f, [](double t, double p) {
            return sine(p) * std::exp(-t / 0.6) + 0.5 * sine(2 * p) * std::exp(-t / 0.35) +
                   0.25 * sine(3 * p) * std::exp(-t / 0.2) + 0.2 * sine(2.76 * p) * std::exp(-t / 0.12) +
                   0.1 * sine(5.4 * p) * std::exp(-t / 0.05);
        });
        in.sample.volume = 48;
    } else if (preset == "lead") {
        // A pulse wave of 30 % duty: bright but not harsh.
        std::vector<double> h;
        for (int k = 1; k <= 24; ++k)
            h.push_back(std::sin(Synth::kPi * k * 0.3) / k * std::exp(-k / 14.0));
        in.sample = heldTone(64, h, {}, 0.01, 16);
        in.envelope = {{0, 0}, {2, 64}, {10, 50}, {40, 44}};
        in.sustainPoint = 3;
        in.fadeout = 1400;
        in.vibratoDepth = 3;
        in.vibratoRate = 18;
        in.vibratoSweep = 30;
    } else if (preset == "pluck") {
        // A plucked string: the string's shape when pulled at a quarter of its length,
        // with a little noise for the pick, circulating in a loop that smooths itself out.
        const int period = 64;
        Noise noise(77);
        std::vector<double> line(period);
        for (int i = 0; i < period; ++i) {
            const double shape = i < period / 4 ? i / (period / 4.0) : (period - i) / (period * 0.75);
            line[static_cast<std::size_t>(i)] = shape - 0.5 + 0.12 * noise.next();
        }
        const auto n = static_cast<std::size_t>(0.7 * kRate);
        std::vector<double> v(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = i % period;
            const double out = line[at];
            line[at] = 0.5 * (line[at] + line[(at + 1) % period]) * 0.996;
            v[i] = out;
        }
        in.sample.data = toPcm(v, 0.9);
        tune(in.sample, kRate / (period + 0.5));
    } else if (preset == "kick") {
        in.sample = drum(0.32, [](double t, Noise& noise) {
            // The pitch falls from 155 Hz to 45 Hz; this is its integral.
            const double phase = 45 * t + 110 * 0.035 * (1 - std::exp(-t / 0.035));
            return std::sin(2 * Synth::kPi * phase) * std::exp(-t / 0.12) + 0.3 * noise.next() * std::exp(-t / 0.003);
        }, 3);
    } else if (preset == "snare") {
        Filter band(Filter::BandPass, kRate, 2200, 0.8);
        in.sample = drum(0.26, [band](double t, Noise& noise) mutable {
            return 0.9 * band.process(noise.next()) * std::exp(-t / 0.07) +
                   0.5 * std::sin(2 * Synth::kPi * 190 * t) * std::exp(-t / 0.04);
        }, 5);
    } else if (preset == "hat" || preset == "openhat") {
        const double decay = preset == "hat" ? 0.025 : 0.16;
        Filter high(Filter::HighPass, kRate, 7000, 0.9);
        in.sample = drum(decay * 6, [high, decay](double t, Noise& noise) mutable {
            return high.process(noise.next()) * std::exp(-t / decay);
        }, preset == "hat" ? 9 : 10);
        in.sample.volume = 40;
    } else if (preset == "crash") {
        Filter high(Filter::HighPass, kRate, 4500, 0.7);
        in.sample = drum(1.6, [high](double t, Noise& noise) mutable {
            return high.process(noise.next()) * std::exp(-t / 0.45) * std::min(1.0, t / 0.002);
        }, 12);
        in.sample.volume = 36;
    } else
        throw BuildError("no instrument called \"" + preset + "\"");
    return in;
}
