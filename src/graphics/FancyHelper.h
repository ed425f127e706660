#pragma once

#include <cstdint>

#include "graphics/Rectangle.h"
#include "runtime/Object.h"

class Image;

// The parameters of one alpha draw and the blitter that applies them.
// Factors are out of 128: red, green and blue above 128 brighten and below
// darken; opacity scales the source alpha. Sprites keep a helper of their
// own and copy it into the image context's helper before drawing.
class FancyHelper : public lang::Object {
public:
    FancyHelper();

    void reset();
    void copyFrom(const FancyHelper* other);
    void setFactors(int opacity, int red, int green, int blue);
    // False for an image without pixels (nothing is stored then).
    bool setSource(const Image* image);

    // Draws the source at (x, y) into dstPixels (rows of dstWidth pixels)
    // within clip (the whole destination when null) and, with srcRect, only
    // that part of the source. dstHasAlpha makes a half-transparent pixel
    // over a fully transparent one copy as it is.
    void blit(uint32_t* dstPixels, int dstWidth, int dstHeight, int x, int y, const Rectangle* clip,
              const Rectangle* srcRect, bool dstHasAlpha) const;

    // floor(8 * (d * (31 - a) + s * a) / 31) at [a][d][s], for 5-bit values.
    static const uint8_t* blendTable();

    bool instanceOf(const char* className) const override;

    int red = 128;
    int green = 128;
    int blue = 128;
    int opacity = 128;
    bool shadow = false;
    int shadowDx = 0;
    int shadowDy = 0;

    const uint32_t* srcPixels = nullptr;
    int srcWidth = 0;
    int srcHeight = 0;
    int srcStride = 0;  // in pixels
};
