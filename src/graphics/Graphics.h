#pragma once

#include <cstdint>

#include "graphics/Color.h"
#include "graphics/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

class CDC;
class FancyHelper;
class Font;
class Image;
class Region;

// What drawing code is handed. Coordinates are shifted by the origin
// (setOrigin) except where an operation says otherwise.
class Graphics : public lang::Object {
public:
    // Answers false when the image has no pixels.
    virtual bool drawImage(Image* image, int x, int y) = 0;
    // drawImage within limit as well as the clip: what a context made by create() and
    // clipped to limit would draw.
    virtual bool drawImageIn(Image* image, int x, int y, const Rectangle& limit);
    // Direct pixel access, on image contexts only (0 and nothing elsewhere).
    virtual void setPixel(int x, int y, uint32_t argb) = 0;
    virtual uint32_t getPixel(int x, int y) = 0;
    virtual void clipRect(int x, int y, int width, int height) = 0;
    virtual void excludeClipRect(int x, int y, int width, int height) = 0;
    // Installs a copy of the region, without the origin; a region without a
    // handle (or null) removes all clipping.
    virtual void setClip(const Region* region) = 0;
    // The clip region, or the clip box as one rectangle when there is none.
    virtual lang::Ref<Region> getClip() = 0;
    // The clip box in context coordinates (the origin is not taken off).
    virtual Rectangle getClipBounds() = 0;
    // A new context on the same target with the same origin, starting from
    // this one's clip, colour settings and font.
    virtual lang::Ref<Graphics> create() = 0;
    // Ends drawing early; later calls draw nothing.
    virtual void dispose() = 0;
    virtual void fillRect(int x, int y, int width, int height) = 0;
    virtual void setColor(const Color* color) = 0;
    // y is the baseline.
    virtual void drawString(const lang::String& text, int x, int y) = 0;
    virtual void setFont(Font* font) = 0;
    // points holds count (x, y) pairs: the control points of one Bezier curve.
    virtual void drawCurve(const int* points, int count, int dx, int dy, int scale) = 0;
    virtual void fillCurve(const int* points, int count, int scale) = 0;
    virtual void setOrigin(int x, int y) = 0;
    virtual CDC* getMemoryDC() = 0;
    virtual CDC* getDC() = 0;
    // Null on window contexts.
    virtual FancyHelper* getHelper() = 0;


    bool instanceOf(const char* className) const override;

protected:
    Graphics() : color(0u) {}

    Color color;
};
