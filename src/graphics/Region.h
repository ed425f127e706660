#pragma once

#include <memory>

#include "graphics/Rectangle.h"
#include "platform/PixmanRegion.h"
#include "runtime/Object.h"

// A set of pixels built as a union of rectangles. A region that has never
// been given a rectangle, or has just been cleared, has no handle, which is
// not the same as an empty region: it stands for "everything".
class Region : public lang::Object {
public:
    Region() = default;
    // Takes ownership of the handle.
    explicit Region(std::unique_ptr<platform::PixmanRegion> handle) : handle(std::move(handle)) {}

    void add(const Rectangle* r);
    void add(int x, int y, int width, int height);
    void clear();
    // With no handle, true for every rectangle; otherwise true when any pixel
    // of r is in the region.
    bool intersects(const Rectangle* r) const;
    void translate(int dx, int dy);
    void swap(Region& other) { handle.swap(other.handle); }
    // The platform region, or null.
    const platform::PixmanRegion* getHandle() const { return handle.get(); }

    bool instanceOf(const char* className) const override;

private:
    std::unique_ptr<platform::PixmanRegion> handle;
};
