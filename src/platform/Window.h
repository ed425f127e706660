#pragma once

#include "platform/SdlPresenter.h"
#include "platform/Surface.h"
#include "platform/SurfaceRect.h"
#include "platform/WindowHandler.h"
#include "platform/WindowMessage.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

// One window of the window system. A top-level window has an SDL window and a
// client buffer of its own; a child window is an area of its top-level
// window's buffer. Only the window system's parts touch these, on the main
// thread, except for the fields WindowTree reads under its lock for other threads.
class Window {
public:
    Window(WindowId id, WindowId parent, WindowHandler* handler, const SurfaceRect& bounds);

    WindowId id;
    WindowId parent;
    WindowHandler* handler;
    // Position in the parent's client area (children) or on the screen (top
    // level, where it is the client area's place), and client size.
    SurfaceRect bounds;
    bool visible = false;
    bool destroying = false;
    std::vector<WindowId> children;

    // The part waiting to be painted, in client coordinates, and whether its
    // background is to be erased first.
    SurfaceRect invalid;
    bool eraseInvalid = false;

    // Top-level windows only.
    std::unique_ptr<SdlPresenter> presenter;
    std::shared_ptr<Surface> buffer;
    bool fullScreen = false;
    bool needsPresent = false;
    // The pointer's last position in client coordinates.
    int mouseX = 0;
    int mouseY = 0;

    // Timer id to SDL's timer.
    std::map<int, int> timers;

    // Adds an area (client coordinates) to what must be painted.
    void invalidate(const SurfaceRect& area, bool erase);
};

} // namespace platform
