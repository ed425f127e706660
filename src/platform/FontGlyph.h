#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One character's coverage bitmap and its placement: the box's top-left is
// at (pen + left, baseline - top), and the pen then moves by advance.
// coverage holds height rows of pitch bytes each.
struct FontGlyph {
    int width = 0;
    int height = 0;
    int pitch = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform
