/*
 * Builds a pixel set by uniting rectangles in a platform region that is made by the first add()
 * and dropped by clear().
 */
#include "graphics/Region.h"

void Region::add(const Rectangle* r) {
    if (r) add(r->x, r->y, r->width, r->height);
}

void Region::add(int x, int y, int width, int height) {
    platform::SurfaceRect rect{x, y, width, height};
    if (!handle)
        handle = std::make_unique<platform::PixmanRegion>(rect);
    else
        handle->unite(rect);
}

void Region::clear() {
    handle.reset();
}

bool Region::intersects(const Rectangle* r) const {
    // Tested before r, so without a handle even a null rectangle answers true.
    if (!handle) return true;
    return r && handle->intersects({r->x, r->y, r->width, r->height});
}

void Region::translate(int dx, int dy) {
    if (handle) handle->translate(dx, dy);
}

bool Region::instanceOf(const char* className) const {
    return isClassName(className, "Region") || Object::instanceOf(className);
}
