#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

// One picture being drawn: a cairo surface with its own context. Cairo keeps
// premultiplied pixels; the game's decoders expect straight alpha, so encoders take
// the pixels through straightRgba().
class Raster {
public:
    Raster(int width, int height);
    ~Raster();
    Raster(Raster&& other) noexcept;
    Raster& operator=(Raster&& other) noexcept;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Rows top to bottom, 4 bytes a pixel: red, green, blue, alpha (not premultiplied).
    std::vector<std::uint8_t> straightRgba() const;
    bool opaque() const;
    // Draws another raster onto this one at (x, y).
    void paste(const Raster& source, double x, double y, double alpha = 1.0) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
