#include "platform/PngEncoder.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Everything touched after setjmp lives outside the frame that calls it.
struct PngWrite {
    const Surface* surface = nullptr;
    bool withAlpha = false;
    FILE* file = nullptr;
    std::vector<uint8_t> row;
    std::string message;
};

void onError(png_structp png, png_const_charp message) {
    static_cast<PngWrite*>(png_get_error_ptr(png))->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool writeRows(PngWrite& w) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, w.file);
    const int width = w.surface->width(), height = w.surface->height();
    const int channels = w.withAlpha ? 4 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 w.withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    w.row.resize(static_cast<size_t>(width) * static_cast<size_t>(channels));
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = w.surface->row(y);
        uint8_t* out = w.row.data();
        for (int x = 0; x < width; ++x, out += channels) {
            out[0] = static_cast<uint8_t>(p[x] >> 16);
            out[1] = static_cast<uint8_t>(p[x] >> 8);
            out[2] = static_cast<uint8_t>(p[x]);
            if (w.withAlpha) out[3] = static_cast<uint8_t>(p[x] >> 24);
        }
        png_write_row(png, w.row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngEncoder::write(const Surface& surface, const std::string& path, bool withAlpha, std::string& error) {
    PngWrite w;
    w.surface = &surface;
    w.withAlpha = withAlpha;
    w.file = std::fopen(path.c_str(), "wb");
    if (!w.file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeRows(w);
    if (std::fclose(w.file) != 0 && ok) {
        ok = false;
        w.message = std::strerror(errno);
    }
    if (!ok) {
        error = "cannot write " + path + ": " + (w.message.empty() ? "out of memory" : w.message);
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace platform
