#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Ref.h"

class Image;

// An expected picture, built by hand in a test and compared with what was painted.
struct Picture {
    Picture(int width, int height, uint32_t fill);

    void fill(int x, int y, int w, int h, uint32_t argb);
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels of the picture that differ from those of a buffer of the same size.
    int differences(const uint32_t* other, int otherStridePixels) const;
    int differences(const Image& image) const;

    static Picture of(const Image& image);

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// A new image of one colour everywhere; with an alpha byte below 255 it is drawn blended.
lang::Ref<Image> solidImage(int width, int height, uint32_t argb);
void fillImage(Image& image, int x, int y, int w, int h, uint32_t argb);
