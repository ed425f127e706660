#pragma once

#include <string>

#include "platform/Surface.h"

namespace platform {

// Writes a surface as an 8-bit PNG file: RGBA with the alpha bytes as they
// are, or RGB with alpha dropped (what a window shows).
class PngEncoder {
public:
    // False with error saying what failed on which file. The path must be a new name
    // or a regular file, which is replaced whole once the picture is written; anything
    // else (a folder, a device, a pipe, a symbolic link) is refused and left alone, and
    // a failed write leaves the path as it was.
    static bool write(const Surface& surface, const std::string& path, bool withAlpha, std::string& error);
};

}  // namespace platform
