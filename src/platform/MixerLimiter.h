#pragma once

#include <array>
#include <cstddef>

namespace platform {

// Keeps the finished mix below full scale. Effects played together over the
// music add up to more than the output can hold, and a sum that is cut off at
// full scale crackles. The limiter lowers the gain of both sides together just
// before such a peak, ramping it down over a short look-ahead so that the
// turn is not heard as a click, and lets it come back slowly afterwards. A mix
// that stays below the ceiling passes unchanged, apart from the look-ahead's
// short delay: nothing is made quieter than it needs to be.
//
// Works on interleaved float stereo in place; one instance per output stream.
class MixerLimiter {
public:
    // The highest magnitude a sample leaves with (about -0.4 dB below full scale).
    static constexpr float kCeiling = 0.955f;
    // Frames the output is held back to see a peak coming: 1.5 ms at 44100 Hz.
    static constexpr std::size_t kLookAhead = 64;

    explicit MixerLimiter(int rate);

    void process(float* samples, std::size_t frames);
    // Back to unity gain and an empty delay, for a new output.
    void reset();

    // The gain applied to the last frame written, 1 when nothing was loud.
    float gain() const { return current; }

private:
    // Delayed frames, and for each output step ahead the highest gain that
    // still keeps every frame already seen below the ceiling.
    std::array<float, 2 * kLookAhead> delay{};
    std::array<float, kLookAhead + 1> allowed{};
    std::size_t at = 0;
    float current = 1.0f;
    float release;
};

}  // namespace platform
