/*
 * Owns the windows by id and finds from their parent links which one a mouse, key or paint message
 * belongs to. A parent of 0 marks a top-level window, and a child's bounds count from its parent's
 * client area, so positions are summed on the way up and subtracted on the way down. visible(),
 * mousePosition() and clientBuffer() take the mutex themselves, so a caller must not hold it;
 * find() and topLevel() take none.
 */
#include "platform/WindowTree.h"

#include <algorithm>
#include <utility>

namespace platform {

bool WindowTree::add(std::unique_ptr<Window> window)
{
    if (window->parent) {
        Window* p = find(window->parent);
        if (!p)
            return false;
        // The newest child goes last, which makes it the topmost: hit() searches from the end.
        p->children.push_back(window->id);
    }
    WindowId id = nextId_++;
    std::lock_guard<std::mutex> hold(mutex_);
    windows_[id] = std::move(window);
    return true;
}

std::unique_ptr<Window> WindowTree::remove(WindowId id)
{
    Window* w = find(id);
    if (!w)
        return nullptr;
    if (capture_ == id)
        capture_ = 0;
    if (focus_ == id)
        focus_ = 0;
    if (Window* p = find(w->parent)) {
        std::erase(p->children, id);
        if (w->visible)
            p->invalidate(w->bounds, true);
    }
    std::lock_guard<std::mutex> hold(mutex_);
    // Moved out rather than deleted, so the caller can still reach the handler for the last
    // message.
    auto gone = std::move(windows_[id]);
    windows_.erase(id);
    return gone;
}

Window* WindowTree::find(WindowId id) const
{
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

// For a window at (10, 20) in a child at (100, 50) the offset is (110, 70); for a top-level window
// it is (0, 0). Null when the id or a parent on the way is not there.
Window* WindowTree::topLevel(WindowId id, int& offsetX, int& offsetY) const
{
    offsetX = offsetY = 0;
    Window* w = find(id);
    while (w && w->parent) {
        offsetX += w->bounds.x;
        offsetY += w->bounds.y;
        w = find(w->parent);
    }
    return w;
}

// Turns x and y into coordinates of the window it answers: (105, 56) over a child at (100, 50)
// becomes (5, 6), and the search goes on among that child's own children.
WindowId WindowTree::hit(const Window& window, int& x, int& y) const
{
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        Window* c = find(*it);
        if (c && c->visible && x >= c->bounds.x && x < c->bounds.right() && y >= c->bounds.y &&
            y < c->bounds.bottom()) {
            x -= c->bounds.x;
            y -= c->bounds.y;
            return hit(*c, x, y);
        }
    }
    return window.id;
}

WindowId WindowTree::mouseTarget(const Window& top, int& x, int& y) const
{
    if (!capture_)
        return hit(top, x, y);
    int ox = 0, oy = 0;
    // With the capture under another top-level window nobody here gets the message, and x and y
    // stay as they were.
    if (topLevel(capture_, ox, oy) != &top)
        return 0;
    // No test against the bounds: a captured position may be negative or beyond the window.
    x -= ox;
    y -= oy;
    return capture_;
}

// The focus counts only inside the window the key came to; otherwise that top-level window gets
// the key itself.
WindowId WindowTree::keyTarget(const Window& top) const
{
    int ox, oy;
    if (focus_ && topLevel(focus_, ox, oy) == &top)
        return focus_;
    return top.id;
}

WindowId WindowTree::setFocus(WindowId id)
{
    // An unknown id leaves the focus where it is.
    return find(id) ? std::exchange(focus_, id) : 0;
}

bool WindowTree::captures(const Window& top) const
{
    int ox, oy;
    return capture_ && topLevel(capture_, ox, oy) == &top;
}

WindowId WindowTree::setCapture(WindowId id)
{
    WindowId old = std::exchange(capture_, id);
    return old == id ? 0 : old;
}

WindowId WindowTree::releaseCapture()
{
    return std::exchange(capture_, 0);
}

void WindowTree::forget()
{
    focus_ = capture_ = 0;
}

// Gives one paint at a time, a parent before its children; hidden windows are passed over with all
// below them.
bool WindowTree::nextPaint(Message& out)
{
    for (auto& [id, w] : windows_)
        if (!w->parent && nextPaint(*w, out))
            return true;
    return false;
}

bool WindowTree::nextPaint(Window& w, Message& out)
{
    if (!w.visible)
        return false;
    if (!w.invalid.empty()) {
        out = Message::make(MessageId::Paint, w.id);
        out.x = w.invalid.x;
        out.y = w.invalid.y;
        out.width = w.invalid.width;
        out.height = w.invalid.height;
        out.erase = w.eraseInvalid;
        // Children lie on top of their parent: what the parent paints over, they paint again.
        for (WindowId c : w.children) {
            Window* child = find(c);
            // The area is shifted into the child's coordinates: x 90 in the parent is -10 for a
            // child at x 100.
            if (child && child->visible)
                child->invalidate({w.invalid.x - child->bounds.x, w.invalid.y - child->bounds.y, w.invalid.width,
                                   w.invalid.height},
                                  w.eraseInvalid);
        }
        // Cleared before the handler runs, so what it invalidates while painting brings another
        // Paint.
        w.invalid = {};
        w.eraseInvalid = false;
        return true;
    }
    for (WindowId c : w.children)
        if (Window* child = find(c); child && nextPaint(*child, out))
            return true;
    return false;
}

std::intptr_t WindowTree::send(const Message& message) const
{
    Window* w = find(message.window);
    return w ? w->handler->handleMessage(message) : 0;
}

bool WindowTree::visible(WindowId id)
{
    std::lock_guard<std::mutex> hold(mutex_);
    Window* w = find(id);
    return w && w->visible;
}

bool WindowTree::mousePosition(WindowId id, int& x, int& y)
{
    std::lock_guard<std::mutex> hold(mutex_);
    int ox, oy;
    Window* top = topLevel(id, ox, oy);
    if (!top)
        return false;
    // The pointer is kept once per top-level window: 105 there is 5 in a child at offset 100.
    x = top->mouseX - ox;
    y = top->mouseY - oy;
    return true;
}

std::shared_ptr<Surface> WindowTree::clientBuffer(WindowId id, SurfaceRect& area)
{
    std::lock_guard<std::mutex> hold(mutex_);
    int ox, oy;
    Window* top = topLevel(id, ox, oy);
    Window* w = find(id);
    if (!top || !w)
        return nullptr;
    // Children share the top-level buffer, so a drawer has to add this offset and keep to this
    // size.
    area = {ox, oy, w->bounds.width, w->bounds.height};
    return top->buffer;
}

} // namespace platform
