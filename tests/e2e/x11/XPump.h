#pragma once

// The window system's message loop, run by a test until something holds.

#include "platform/WindowSystem.h"

#include "support/WaitFor.h"
#include "support/XWindowInfo.h"

#include <chrono>
#include <string>

// Handles the window's messages until the condition holds or the time is up
// (a loaded machine may take a while to show a window).
template <class Condition>
bool pumpUntil(Condition done, int timeoutMs)
{
    return support::waitFor(
        [&] {
            platform::Message m;
            while (platform::WindowSystem::peekMessage(m))
                platform::WindowSystem::dispatch(m);
            return done();
        },
        std::chrono::milliseconds(timeoutMs));
}

// Handles messages until the window with this title is on the screen; what xwininfo
// says of it then. False when it did not appear in time.
inline bool pumpUntilViewable(const char* title, support::XWindowInfo& info)
{
    return pumpUntil(
        [&] {
            info = support::XWindowInfo::named(title);
            return info.viewable();
        },
        10000);
}
