#pragma once

#include "Bytes.h"

#include <string>

// A picture as the game sees it: decoded by the game's own decoders, which pick the
// format by the first bytes, never by the name.
struct ImageInfo {
    std::string format; // "GIF", "PNG" or "JPEG": the decoder the first bytes choose
    int width = 0;
    int height = 0;
    bool alpha = false; // the decoder found transparency: a GIF's transparent index, a PNG's alpha

    static ImageInfo of(const Bytes& bytes); // throws BuildError when the game cannot decode it
};
