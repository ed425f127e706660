#pragma once

#include "platform/WindowMessage.h"

#include <atomic>
#include <string>

namespace platform {

// Input made up by the automation. It is fed to SDL's event queue as the
// events a person's mouse and keyboard would give, so it takes the same way
// through the window system to the windows. Any thread.
class SdlInput {
public:
    // Positions are client coordinates of the window.
    static bool button(WindowId window, int x, int y, bool right, bool down);
    static bool move(WindowId window, int x, int y);
    // A press and release of one key: a single character (typed on a US
    // layout), or one of Escape, Enter, Backspace, Space, Tab, Shift+Tab, F1 to F12,
    // Left, Right, Up, Down.
    static bool key(WindowId window, const std::string& key);
    static bool isKey(const std::string& key);

    // Waits until the main thread has handled everything fed so far, however
    // long that takes; false when giveUp became true first (the main thread is
    // ending the program and will handle nothing more).
    static bool waitDelivered(const std::atomic<bool>& giveUp);
};

} // namespace platform
