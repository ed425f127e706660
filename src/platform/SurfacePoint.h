/*
 * Holds a pair of whole-number coordinates, both zero unless given.
 */
#pragma once

namespace platform {

struct SurfacePoint {
    int x = 0;
    int y = 0;
};

}  // namespace platform
