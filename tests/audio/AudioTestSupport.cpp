/*
 * Polls a condition against the steady clock, sleeping 5 ms between checks.
 */
#include "audio/AudioTestSupport.h"

#include <thread>

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        // A last check, since the condition may have come true after the loop tested it.
        if (std::chrono::steady_clock::now() > end) return condition();
        pauseFor(5);
    }
    return true;
}

void pauseFor(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
