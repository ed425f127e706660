#pragma once

namespace platform {

// A rectangle of surface pixels: x .. x + width - 1 by y .. y + height - 1.
struct SurfaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    // The pixels both rectangles hold; empty (width or height 0) when they do not meet.
    SurfaceRect intersect(const SurfaceRect& o) const {
        int left = x > o.x ? x : o.x;
        int top = y > o.y ? y : o.y;
        int r = right() < o.right() ? right() : o.right();
        int b = bottom() < o.bottom() ? bottom() : o.bottom();
        if (r <= left || b <= top) return {left, top, 0, 0};
        return {left, top, r - left, b - top};
    }
};

}  // namespace platform
