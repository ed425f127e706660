/*
 * Counts milliseconds on a steady clock from the first call, untouched by system time changes.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

std::uint32_t Clock::ticks()
{
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

} // namespace platform
