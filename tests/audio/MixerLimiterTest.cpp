// The limiter on its own, on signals whose every sample is known.

#include "platform/MixerLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::MixerLimiter;

// Interleaved stereo: quiet, then a loud burst, then quiet again.
std::vector<float> burst(float quiet, float loud, std::size_t before, std::size_t length, std::size_t after) {
    std::vector<float> samples;
    const std::size_t frames = before + length + after;
    for (std::size_t f = 0; f < frames; f++) {
        const float level = f >= before && f < before + length ? loud : quiet;
        const float sign = (f / 7) % 2 ? 1.0f : -1.0f;
        samples.push_back(sign * level);
        samples.push_back(-sign * level * 0.5f);
    }
    return samples;
}

TEST(MixerLimiterTest, QuietSoundPassesUnchangedOnlyDelayed) {
    MixerLimiter limiter(44100);
    const std::vector<float> input = burst(0.5f, 0.9f, 100, 300, 100);
    std::vector<float> output = input;
    // In uneven pieces, as the audio thread hands them over.
    limiter.process(output.data(), 33);
    limiter.process(output.data() + 66, input.size() / 2 - 33);
    for (std::size_t i = 0; i < output.size(); i++) {
        const float expected = i < 2 * MixerLimiter::kLookAhead ? 0.0f : input[i - 2 * MixerLimiter::kLookAhead];
        ASSERT_EQ(output[i], expected) << i;
    }
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(MixerLimiterTest, LoudBurstIsHeldBelowTheCeilingAndSmoothly) {
    struct Case {
        float loud;
    } cases[] = {{1.2f}, {2.0f}, {8.0f}};
    for (const Case& c : cases) {
        MixerLimiter limiter(44100);
        const std::size_t before = 200, length = 2000;
        std::vector<float> samples = burst(0.3f, c.loud, before, length, 20000);
        const std::vector<float> input = samples;
        limiter.process(samples.data(), samples.size() / 2);
        float highest = 0, largestStep = 0, previousGain = 1;
        for (std::size_t f = MixerLimiter::kLookAhead; f < samples.size() / 2; f++) {
            const std::size_t source = 2 * (f - MixerLimiter::kLookAhead);
            highest = std::max({highest, std::fabs(samples[2 * f]), std::fabs(samples[2 * f + 1])});
            const float gain = samples[2 * f] / input[source];
            largestStep = std::max(largestStep, std::fabs(gain - previousGain));
            previousGain = gain;
        }
        EXPECT_LE(highest, MixerLimiter::kCeiling) << c.loud;
        // As loud as allowed while the burst lasts, not turned down further.
        EXPECT_GT(highest, 0.99f * MixerLimiter::kCeiling) << c.loud;
        // The gain turns over the look-ahead, never in one jump.
        EXPECT_LT(largestStep, 1.5f / MixerLimiter::kLookAhead) << c.loud;
        // And comes back once the burst is long gone.
        EXPECT_GT(limiter.gain(), 0.99f) << c.loud;
    }
}

}  // namespace
