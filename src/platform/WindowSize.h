#pragma once

#include "platform/WindowMessage.h"
#include "platform/WindowScale.h"

namespace platform {

// The real size of a top-level window on the screen, beside the whole factors
// WindowSystem gives it: what a window in Fill opens at, and whether the window a
// player leaves is at a whole factor. Main thread only.
class WindowSize {
public:
    // The mode that suits the screen the game shows on (WindowScale::defaultMode).
    static ScaleMode screenDefault();
    // Gives a windowed window this size, centred on the work area; the picture is
    // placed again as after a drag of its border. Nothing for a full-screen window.
    static void set(WindowId window, int width, int height);
    // The window's size now; false when there is no such window.
    static bool get(WindowId window, int& width, int& height);
};

} // namespace platform
