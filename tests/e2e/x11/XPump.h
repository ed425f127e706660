#pragma once

// The window system's message loop, run by a test until something holds.

#include "platform/WindowSystem.h"

#include "XInfo.h"

#include <chrono>
#include <string>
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

// Handles messages until the window with this title is on the screen; its
// xwininfo report then. False when it did not appear in time.
inline bool pumpUntilViewable(const char* title, std::string& report)
{
    return pumpUntil(
        [&] {
            report = run(std::string("xwininfo -name ") + title + " 2>/dev/null");
            return report.find("Map State: IsViewable") != std::string::npos;
        },
        10000);
}
