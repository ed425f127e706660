#pragma once

// Waiting for something another process or thread brings about: the condition is
// looked at again and again until it holds or the time is up. A loaded machine may
// take a long while, so the limits callers give are generous; nothing waits a fixed time.

#include <chrono>
#include <thread>

namespace support {

// True once the condition holds; false if it still does not when the time is up.
template <class Condition>
bool waitFor(Condition done, std::chrono::milliseconds limit,
             std::chrono::milliseconds step = std::chrono::milliseconds(5))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace support
