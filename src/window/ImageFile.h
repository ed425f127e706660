#pragma once

#include <cstdio>
#include <string>

class Image;

// Pictures to and from files for the automation: shots of the game's picture
// and --convert-image.
class ImageFile {
public:
    // Writes the image as an opaque PNG (the alpha byte of a game picture is
    // bookkeeping, not transparency); false with the reason in error.
    static bool writePng(const Image& image, const std::string& path, std::string& error);

    // Decodes in with the game's decoders and writes it to out as PNG, keeping
    // its transparency. The exit code: 0, or 1 with the reason on err.
    static int convert(const std::string& in, const std::string& out, std::FILE* err);
};
