#pragma once

#include "platform/Surface.h"
#include "platform/SurfaceRect.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

// The game's windows as a tree, and the rules that say which window a message
// is for: the window under the pointer, the one holding the mouse capture, the
// one with the keyboard focus, and which window paints next. It knows nothing
// of SDL, so the rules can be tried without a display.
//
// The main thread owns the tree. Other threads only read it, through the calls
// marked "any thread"; the main thread holds mutex() while it changes what
// those calls read (the table, bounds, visibility, pointer and presenters).
class WindowTree {
public:
    using Table = std::map<WindowId, std::unique_ptr<Window>>;

    std::mutex& mutex() { return mutex_; }
    const Table& windows() const { return windows_; }
    bool empty() const { return windows_.empty(); }

    // The id the next window added must have.
    WindowId nextId() const { return nextId_; }
    // Adds a window made with nextId() as the topmost child of its parent, or
    // as a top-level window. False (and nothing changes) when the parent is gone.
    bool add(std::unique_ptr<Window> window);
    // Takes a window out: off its parent's list (the area it covered there is
    // to be painted again), and out of the focus and the capture. Its children
    // must be gone already. Answers the window, null when there is none.
    std::unique_ptr<Window> remove(WindowId id);

    Window* find(WindowId id) const;
    // The top-level window of a window, and the window's offset in its client area.
    Window* topLevel(WindowId id, int& offsetX, int& offsetY) const;

    // The deepest visible window at a point of a window's client area; x and y
    // become that window's client coordinates. Later children lie on top.
    WindowId hit(const Window& window, int& x, int& y) const;
    // The window a mouse message at a client point of a top-level window is
    // for: the capturing window wherever the pointer is, else the window under
    // it; x and y become that window's client coordinates. 0 when a window of
    // another top-level window holds the capture.
    WindowId mouseTarget(const Window& top, int& x, int& y) const;
    // The window a key of a top-level window is for: the focus when it lies in
    // that top-level window, else the top-level window itself.
    WindowId keyTarget(const Window& top) const;

    WindowId focus() const { return focus_; }
    // Answers the window that had the focus; 0 (and nothing changes) when the window does not exist.
    WindowId setFocus(WindowId id);
    WindowId capture() const { return capture_; }
    // Whether the capture lies in this top-level window.
    bool captures(const Window& top) const;
    // Gives the capture to a window that exists. Both answer the window that
    // had it and is to be told it lost it (0 for none, or when it keeps it).
    WindowId setCapture(WindowId id);
    WindowId releaseCapture();
    // Forgets the focus and the capture (the window system stops).
    void forget();

    // The first visible window (parents before children, top-level windows in
    // the order they were made) with something to paint, as its Paint message;
    // false when nothing waits. What a parent paints over, its children paint again.
    bool nextPaint(Message& out);

    // Hands a message to its window's handler; 0 when the window is gone.
    std::intptr_t send(const Message& message) const;

    // Any thread.
    bool visible(WindowId id);
    // The pointer's last known position in the window's client coordinates.
    bool mousePosition(WindowId id, int& x, int& y);
    // The client buffer a window draws into and the window's area in it.
    std::shared_ptr<Surface> clientBuffer(WindowId id, SurfaceRect& area);

private:
    bool nextPaint(Window& window, Message& out);

    std::mutex mutex_;
    Table windows_;
    WindowId nextId_ = 1;
    WindowId focus_ = 0;
    WindowId capture_ = 0;
};

} // namespace platform
