#include "platform/MixerLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How fast the gain comes back after a peak: about 80 ms to go two thirds
// of the way, slow enough not to pump with the beat of the music.
constexpr double kReleaseSeconds = 0.08;

}  // namespace

MixerLimiter::MixerLimiter(int rate)
    : release(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(rate, 1))))) {
    reset();
}

void MixerLimiter::reset() {
    delay.fill(0.0f);
    allowed.fill(1.0f);
    at = 0;
    current = 1.0f;
}

void MixerLimiter::process(float* samples, std::size_t frames) {
    for (std::size_t f = 0; f < frames; f++) {
        float* frame = samples + 2 * f;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        // The newest frame leaves kLookAhead steps from now: the gain must be
        // down to what it needs by then, in a straight ramp from where it is.
        if (peak > kCeiling) {
            const float needed = std::min(1.0f, kCeiling / peak);
            for (std::size_t step = 1; step <= kLookAhead; step++) {
                const float ramp = current + (needed - current) * float(step) / float(kLookAhead);
                float& limit = allowed[(at + step) % allowed.size()];
                limit = std::min(limit, ramp);
            }
        }
        // The gain recovers towards 1 but never above what a coming peak allows.
        float& limit = allowed[at % allowed.size()];
        current = std::min(limit, current + (1.0f - current) * release);
        limit = 1.0f;
        float* out = &delay[2 * (at % kLookAhead)];
        const float left = out[0] * current;
        const float right = out[1] * current;
        out[0] = frame[0];
        out[1] = frame[1];
        frame[0] = left;
        frame[1] = right;
        at++;
    }
}

}  // namespace platform
