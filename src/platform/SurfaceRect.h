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
};

}  // namespace platform
