/*
 * Owns a cairo image surface and its drawing context, and gives its pixels back as straight RGBA.
 * Drawing goes through the context, while the two reading methods look at the surface's memory
 * directly and so flush it first.
 */
#include "Raster.h"

#include "Bytes.h"

#include <utility>

Raster::Raster(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_))
{
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw BuildError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
}

Raster::~Raster()
{
    // Both pointers are null after a move.
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

Raster::Raster(Raster&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_)
{
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

// Swaps rather than frees: the old picture goes to the other object, whose destructor releases it.
Raster& Raster::operator=(Raster&& other) noexcept
{
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(surface_, other.surface_);
    std::swap(cr_, other.cr_);
    return *this;
}

std::vector<std::uint8_t> Raster::straightRgba() const
{
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Rows are found by the stride, in bytes, as cairo may pad them beyond width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            // Cairo stores each pixel as one native 32-bit word with alpha on top, so shifts work
            // in either byte order.
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Divides the alpha back out, rounding to nearest: red 64 at alpha 128 gives (64 * 255
            // + 64) / 128 = 128. Alpha 0 would divide by zero, and 255 needs no change.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width_ + x) * 4];
            o[0] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
            o[1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
            o[2] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

bool Raster::opaque() const
{
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 255)
                return false;
    }
    return true;
}

void Raster::paste(const Raster& source, double x, double y, double alpha) const
{
    // The save and restore keep this context's own source for later drawing.
    cairo_save(cr_);
    cairo_set_source_surface(cr_, source.surface_, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}
