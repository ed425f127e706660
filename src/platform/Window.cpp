/*
 * Sets up a window's record and gathers repaint requests into one bounding rectangle, cut to the
 * client size.
 */
#include "platform/Window.h"

#include <algorithm>

namespace platform {

Window::Window(WindowId id, WindowId parent, WindowHandler* handler, const SurfaceRect& bounds)
    : id(id), parent(parent), handler(handler), bounds(bounds)
{
}

void Window::invalidate(const SurfaceRect& area, bool erase)
{
    int left = std::max(0, area.x), top = std::max(0, area.y);
    int right = std::min(bounds.width, area.right()), bottom = std::min(bounds.height, area.bottom());
    if (right <= left || bottom <= top)
        return;
    if (invalid.empty()) {
        invalid = {left, top, right - left, bottom - top};
    } else {
        int l = std::min(invalid.x, left), t = std::min(invalid.y, top);
        int r = std::max(invalid.right(), right), b = std::max(invalid.bottom(), bottom);
        // The union may cover more than was asked: columns 0 to 9 and 90 to 99 become one
        // rectangle 100 wide.
        invalid = {l, t, r - l, b - t};
    }
    eraseInvalid = eraseInvalid || erase;
}

} // namespace platform
