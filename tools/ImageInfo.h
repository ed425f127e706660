#pragma once

#include "Bytes.h"

#include <string>

// Reads the size of a GIF, PNG or JPEG picture the way the game picks its decoder: by
// the first bytes, never by the name.
struct ImageInfo {
    std::string format; // "GIF", "PNG" or "JPEG"
    int width = 0;
    int height = 0;
    bool transparentIndex = false; // GIF only: a graphic control extension names one

    static ImageInfo of(const Bytes& bytes); // throws BuildError when it is none of the three
};
