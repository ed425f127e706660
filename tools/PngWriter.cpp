/*
 * Encodes a raster as a PNG in memory. The pixels are copied into tightly packed rows, with the
 * alpha channel left out when the whole picture is opaque, and libpng hands its output piece by
 * piece to a callback that appends it to the result.
 */
#include "ImageEncoders.h"
#include "Raster.h"

#include <png.h>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in memory. Passing no flush function would make libpng use its own, which
// expects a stdio file.
void noFlush(png_structp) {}

} // namespace

Bytes ImageEncoders::png(const Raster& raster)
{
    const bool withAlpha = !raster.opaque();
    const std::vector<std::uint8_t> rgba = raster.straightRgba();
    const int w = raster.width(), h = raster.height();
    const int channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * channels);
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            pixels[i * channels + c] = rgba[i * 4 + c];

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
        throw BuildError("libpng could not start");
    // libpng reports errors by jumping back to this point. The buffers are built before it, so a
    // jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw BuildError("libpng failed to write a picture");
    }
    png_set_write_fn(png, &out, appendToBytes, noFlush);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &pixels[static_cast<std::size_t>(y) * w * channels]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
