#pragma once

// The window system's message loop, run by a test until something holds.

#include "platform/WindowSystem.h"

#include <chrono>
#include <thread>

// Handles the window's messages until the condition holds or the time is up
// (a loaded machine may take a while to show a window).
template <class Condition>
bool pumpUntil(Condition done, int timeoutMs)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    platform::Message m;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        while (platform::WindowSystem::peekMessage(m))
            platform::WindowSystem::dispatch(m);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
