#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/SurfaceRect.h"

struct pixman_region32;

namespace platform {

// A set of pixels kept as pixman's banded rectangles. Edges are exclusive:
// a rectangle (x, y, w, h) covers x .. x + w - 1 and y .. y + h - 1.
class PixmanRegion {
public:
    PixmanRegion();  // empty
    explicit PixmanRegion(const SurfaceRect& r);
    // The union of the rectangles, built in one pass.
    explicit PixmanRegion(const std::vector<SurfaceRect>& rectangles);
    PixmanRegion(const PixmanRegion& other);
    PixmanRegion& operator=(const PixmanRegion& other);
    ~PixmanRegion();

    bool isEmpty() const;
    SurfaceRect extents() const;  // (0, 0, 0, 0) when empty
    std::vector<SurfaceRect> rectangles() const;
    // How many rectangles, without building the list.
    int rectangleCount() const;
    // Calls f with each part of r that the region holds, one box at a time, top to
    // bottom: the paint asks this for every sprite it draws, so the walk passes over the
    // bands above r and stops at the first one below it.
    template <class F>
    void forEachPartOf(const SurfaceRect& r, F&& f) const {
        walkPartsOf(r, [](void* f, const SurfaceRect& part) { (*static_cast<std::remove_reference_t<F>*>(f))(part); },
                    &f);
    }

    void clear();
    void unite(const PixmanRegion& other);
    void unite(const SurfaceRect& r);
    void intersect(const PixmanRegion& other);
    void intersect(const SurfaceRect& r);
    void subtract(const SurfaceRect& r);
    void translate(int dx, int dy);

    // True when any pixel of r lies in the region.
    bool intersects(const SurfaceRect& r) const;
    bool contains(int x, int y) const;
    bool equals(const PixmanRegion& other) const;

    pixman_region32* native() { return region_.get(); }
    const pixman_region32* native() const { return region_.get(); }

private:
    void walkPartsOf(const SurfaceRect& r, void (*call)(void*, const SurfaceRect&), void* f) const;

    struct Deleter {
        void operator()(pixman_region32* r) const;
    };
    std::unique_ptr<pixman_region32, Deleter> region_;
};

}  // namespace platform
