#pragma once

// A frame of the test's own in a real window on the screen: the window system started
// with the test's options, the frame shown under a title of its own and found on the
// screen, and all of it taken down again when the test ends.

#include "platform/WindowSystem.h"
#include "runtime/Ref.h"
#include "window/Frame.h"

#include "support/XWindowInfo.h"

#include <string>

class ShownWindow {
public:
    ShownWindow() = default;
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    // Shows the frame, 640 x 480, in a window titled `title`: "" once it is on the
    // screen, else what went wrong.
    std::string show(lang::Ref<Frame> shown, const platform::WindowSystem::Options& options, const char* title);

    // What xwininfo said of the window once it was on the screen, and its id.
    support::XWindowInfo info;
    unsigned long xid = 0;

private:
    lang::Ref<Frame> frame;
    bool started = false;
};
