/*
 * Turns a JPEG in memory into a Surface by driving libjpeg with a source manager and an error
 * manager of its own. decode() fills in the source and hands one JpegRead to decodeInto(), which
 * reads the header, checks the size, then converts scanline by scanline. The library pulls bytes
 * through fillInput() and skipInput() as it goes. A fatal error, raised by the library or here
 * with ERREXIT, jumps back to the setjmp in decodeInto(), where the reason is kept and the
 * half-made picture dropped.
 */
#include "platform/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr size_t kPiece = 4096;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// The manager must stay the first member: the library hands back a pointer to it, and the
// callbacks cast that to the whole struct.
struct MemorySource {
    jpeg_source_mgr manager;
    const uint8_t* data;
    size_t length;
    size_t position;
    bool startOfFile;
};

// As with MemorySource, the cast in errorExit() relies on the manager coming first.
struct ErrorJump {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Everything the decode touches after setjmp, kept outside the frame that
// calls it.
struct JpegRead {
    jpeg_decompress_struct info;
    ErrorJump error;
    MemorySource source;
    std::vector<JSAMPLE> row;
    std::shared_ptr<Surface> surface;
    std::string why;
};

void initSource(j_decompress_ptr) {}

// Hands out the data in pieces without copying. For 5000 bytes the calls give 4096, then 904, then
// the two-byte end marker as often as asked. It returns TRUE even at the end, so the library never
// suspends to wait for more.
boolean fillInput(j_decompress_ptr info) {
    auto* src = reinterpret_cast<MemorySource*>(info->src);
    if (src->position >= src->length) {
        // Empty input is an error, not a short picture; ERREXIT does not return.
        if (src->startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        src->manager.next_input_byte = kEndOfImage;
        src->manager.bytes_in_buffer = 2;
    } else {
        size_t n = std::min(kPiece, src->length - src->position);
        src->manager.next_input_byte = src->data + src->position;
        src->manager.bytes_in_buffer = n;
        src->position += n;
    }
    src->startOfFile = false;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    auto* src = reinterpret_cast<MemorySource*>(info->src);
    if (count <= 0) return;
    // Skipping 5000 bytes with 1000 buffered uses those up, refills with 4096 and steps over 4000
    // of them. Past the end each refill still yields two bytes, so the loop ends.
    while (count > static_cast<long>(src->manager.bytes_in_buffer)) {
        count -= static_cast<long>(src->manager.bytes_in_buffer);
        fillInput(info);
    }
    src->manager.next_input_byte += count;
    src->manager.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

// The library requires that this does not return; its default handler would end the process.
void errorExit(j_common_ptr info) {
    longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// The library's own words for the error that ended the decode.
std::string errorText(JpegRead& read) {
    char text[JMSG_LENGTH_MAX] = {};
    read.error.manager.format_message(reinterpret_cast<j_common_ptr>(&read.info), text);
    return text;
}

// Warnings (a file cut short) and errors are answered by decode()'s result.
void outputMessage(j_common_ptr) {}

bool decodeInto(JpegRead& read) {
    jpeg_decompress_struct& info = read.info;
    info.err = jpeg_std_error(&read.error.manager);
    read.error.manager.error_exit = errorExit;
    read.error.manager.output_message = outputMessage;
    // Set before the decompressor is created, since creating it can fail too. A jump lands here
    // with a nonzero result.
    if (setjmp(read.error.jump)) {
        // A reason already stored, such as the size refusal, is more exact than the library's text
        // and is kept.
        if (read.why.empty()) read.why = "it is damaged JPEG data (" + errorText(read) + ")";
        jpeg_destroy_decompress(&info);
        read.surface.reset();
        return false;
    }
    jpeg_create_decompress(&info);
    read.source.manager.init_source = initSource;
    read.source.manager.fill_input_buffer = fillInput;
    read.source.manager.skip_input_data = skipInput;
    read.source.manager.resync_to_restart = jpeg_resync_to_restart;
    read.source.manager.term_source = termSource;
    // An empty buffer makes the library's first read call fillInput().
    read.source.manager.bytes_in_buffer = 0;
    read.source.manager.next_input_byte = nullptr;
    info.src = &read.source.manager;

    jpeg_read_header(&info, TRUE);
    // The sides are unsigned in the library. Capping them at one past the limit keeps the cast to
    // int in range while a side that is too long is still refused.
    if (!Surface::sizeAllowed(static_cast<int>(std::min<JDIMENSION>(info.image_width, Surface::kMaxSide + 1)),
                              static_cast<int>(std::min<JDIMENSION>(info.image_height, Surface::kMaxSide + 1)))) {
        read.why = Surface::sizeRefusal(info.image_width, info.image_height);
        ERREXIT(&info, JERR_IMAGE_TOO_BIG);
    }
    jpeg_start_decompress(&info);
    int width = static_cast<int>(info.output_width);
    int height = static_cast<int>(info.output_height);
    int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) ERREXIT(&info, JERR_BAD_J_COLORSPACE);
    // Photoshop's CMYK files (the ones with an Adobe marker) store every ink inverted.
    const bool inverted = info.saw_Adobe_marker;
    read.surface = Surface::create(width, height);
    if (!read.surface) ERREXIT(&info, JERR_OUT_OF_MEMORY);
    read.row.resize(static_cast<size_t>(width) * static_cast<size_t>(components) + 2);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {read.row.data()};
        // Taken before the read, which moves output_scanline on.
        int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1) ERREXIT(&info, JERR_INPUT_EOF);
        uint32_t* d = read.surface->row(y);
        const JSAMPLE* s = read.row.data();
        for (int x = 0; x < width; ++x) {
            if (components == 1) {
                // The multiplication copies the grey into all three colours: 0x80 gives
                // 0xFF808080.
                d[x] = 0xFF000000u | s[x] * 0x010101u;
            } else if (components == 4) {
                // libjpeg hands CMYK (and YCCK, converted) through as four inks; light
                // left by each ink times the light left by black.
                const JSAMPLE* p = s + 4 * x;
                uint32_t c = p[0], m = p[1], yl = p[2], k = p[3];
                // From here on the four values mean light left, not ink; inverted files hold that
                // already.
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yl = 255 - yl;
                    k = 255 - k;
                }
                // Adding 127 rounds to nearest: 200 of light under a black of 128 gives (25600 +
                // 127) / 255 = 100.
                d[x] = 0xFF000000u | (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (yl * k + 127) / 255;
            } else {
                const JSAMPLE* p = s + 3 * x;
                d[x] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool JpegDecoder::decode(const uint8_t* data, size_t length, std::shared_ptr<Surface>& out, std::string* why) {
    if (!data) return false;
    auto read = std::make_unique<JpegRead>();
    read->source.data = data;
    read->source.length = length;
    read->source.position = 0;
    read->source.startOfFile = true;
    if (!decodeInto(*read)) {
        // Whatever is neither GIF nor PNG is handed here: say so when it is no JPEG either.
        const bool jpeg = length >= 2 && data[0] == 0xFF && data[1] == 0xD8;
        // The first two bytes decide the wording: data that starts as a JPEG gets the decoder's
        // reason, other data the general one.
        if (why) *why = jpeg ? read->why : "it is no GIF, PNG or JPEG picture";
        return false;
    }
    out = std::move(read->surface);
    return true;
}

}  // namespace platform
