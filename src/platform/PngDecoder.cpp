/*
 * Decodes PNG bytes held in memory into a Surface of 32-bit pixels, alpha in the top byte, then
 * red, green and blue. A PngRead carries the input, buffers and error text between decode(),
 * decodeInto() and the libpng callbacks. libpng first writes 8-bit rows of one to four channels,
 * and convertRows() then packs them into the surface. An error inside libpng jumps back to the
 * setjmp in decodeInto(), after which whyRefused() words the reason.
 */
#include "platform/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// Everything the decode touches after setjmp lives here, outside the frame
// that calls setjmp, so that a jump back leaves it in a known state.
struct PngRead {
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t position = 0;
    std::vector<uint8_t> samples;
    // Pointers into samples, which must not be resized once these are set.
    std::vector<png_bytep> rows;
    std::shared_ptr<Surface> surface;
    bool transparency = false;
    std::string error;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // position never passes length, so the subtraction cannot wrap. png_error does not return, so
    // the copy runs only when all the bytes are there.
    if (count > read->length - read->position) png_error(png, "data ends early");
    std::memcpy(out, read->data + read->position, count);
    read->position += count;
}

// Failures are answered by decode()'s result; nothing is printed.
void onError(png_structp png, png_const_charp message) {
    if (auto* read = static_cast<PngRead*>(png_get_error_ptr(png)); read && message) read->error = message;
    // libpng requires that its error handler never returns. The message is copied before the jump
    // because its buffer may lie in a frame the jump discards.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Multiplying by 0x010101 repeats a grey byte in all three colours: grey 0x80 with alpha 0x40
// gives 0x40808080. Colours are not multiplied by alpha.
void convertRows(PngRead& read, int width, int height, int channels) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = read.rows[static_cast<size_t>(y)];
        uint32_t* d = read.surface->row(y);
        for (int x = 0; x < width; ++x, s += channels) {
            switch (channels) {
                case 1:
                    d[x] = 0xFF000000u | s[0] * 0x010101u;
                    break;
                case 2:
                    d[x] = static_cast<uint32_t>(s[1]) << 24 | s[0] * 0x010101u;
                    break;
                case 3:  // blue, green, red
                    d[x] = 0xFF000000u | static_cast<uint32_t>(s[2]) << 16 | s[1] << 8 | s[0];
                    break;
                default:  // blue, green, red, alpha
                    d[x] = static_cast<uint32_t>(s[3]) << 24 | static_cast<uint32_t>(s[2]) << 16 | s[1] << 8 | s[0];
                    break;
            }
        }
    }
}

bool decodeInto(PngRead& read) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Reached a second time, with a nonzero result, on any later libpng error. png and info were
    // set before setjmp and not changed since, so they still hold their values here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        read.surface.reset();
        return false;
    }
    png_set_read_fn(png, &read, readBytes);
    png_set_user_limits(png, Surface::kMaxSide, Surface::kMaxSide);
    png_read_info(png, info);
    int width = static_cast<int>(png_get_image_width(png, info));
    int height = static_cast<int>(png_get_image_height(png, info));
    // Tested before the surface and the sample buffer are sized from the header.
    if (!Surface::sizeAllowed(width, height)) png_error(png, "picture too large");

    // These requests reduce 16-bit samples to 8 and expand palettes, small grey depths and
    // transparency entries to full channels. They must come before png_read_update_info, so that
    // the channel count and row length read afterwards describe the converted rows.
    png_set_strip_16(png);
    png_set_expand(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    // convertRows() steps through a row by the channel count, so rows must be tightly packed: 100
    // pixels of 3 channels take exactly 300 bytes.
    if (channels < 1 || channels > 4 || rowBytes != static_cast<size_t>(width) * static_cast<size_t>(channels))
        png_error(png, "unexpected sample layout");

    read.surface = Surface::create(width, height);
    if (!read.surface) png_error(png, "out of memory");
    read.samples.resize(rowBytes * static_cast<size_t>(height));
    read.rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) read.rows[static_cast<size_t>(y)] = &read.samples[rowBytes * static_cast<size_t>(y)];
    png_read_image(png, read.rows.data());
    // Reads on to the end of the file's chunks, so an error after the pixels still fails the
    // decode.
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);

    convertRows(read, width, height, channels);
    // Grey with alpha carries transparency as much as colour with alpha does.
    read.transparency = channels == 2 || channels == 4;
    return true;
}

// The size the header declares, which libpng refuses to read past its limits.
std::string whyRefused(const uint8_t* data, size_t length, const std::string& error) {
    // The signature takes 8 bytes and the chunk length 4, which puts the type at 12, the width at
    // 16 and the height at 20. The numbers are big-endian: 00 00 03 20 is 800.
    if (length >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto word = [&](size_t at) {
            return static_cast<long long>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        };
        const std::string size = Surface::sizeRefusal(word(16), word(20));
        if (!size.empty()) return size;
    }
    return "it is damaged PNG data (" + (error.empty() ? std::string("no reason given") : error) + ")";
}

}  // namespace

// out changes only on success. hasTransparency is raised but never cleared, so the caller sets its
// starting value; an alpha channel raises it even if every pixel is opaque.
bool PngDecoder::decode(const uint8_t* data, size_t length, std::shared_ptr<Surface>& out, bool& hasTransparency,
                        std::string* why) {
    if (!data) return false;
    PngRead read;
    read.data = data;
    read.length = length;
    if (!decodeInto(read)) {
        if (why) *why = whyRefused(data, length, read.error);
        return false;
    }
    out = std::move(read.surface);
    if (read.transparency) hasTransparency = true;
    return true;
}

}  // namespace platform
