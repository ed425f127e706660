#pragma once

#include "Draw.h"

#include <vector>

// Cairo finds the faces the art names through fontconfig, which answers a face it
// does not have with the nearest one it has: without a font package the builder would
// draw every text in another face and build a different archive without a word. So
// the faces are looked up first, as cairo will ask for them, and a missing one stops
// the build.
class FontCheck {
public:
    // Throws BuildError naming each face that fontconfig would replace (or give in the
    // wrong weight) and the package that holds it.
    static void require(const std::vector<Draw::FontFace>& faces);
    // The faces the art draws in (Draw::kFontFaces).
    static void requireArtFaces();
};
