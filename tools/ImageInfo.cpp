#include "ImageInfo.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

bool gifDeclaresTransparency(const Bytes& b)
{
    std::size_t at = 13;
    if (b[10] & 0x80)
        at += 3u << ((b[10] & 7) + 1);
    while (at < b.size()) {
        if (b[at] == 0x21 && at + 1 < b.size()) {
            if (b[at + 1] == 0xF9 && at + 3 < b.size() && (b[at + 3] & 1))
                return true;
            at += 2;
            while (at < b.size() && b[at] != 0)
                at += b[at] + 1u;
            ++at;
        } else
            return false;
    }
    return false;
}

} // namespace

ImageInfo ImageInfo::of(const Bytes& b)
{
    ImageInfo info;
    if (b.size() >= 13 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        info.format = "GIF";
        info.width = b[6] | b[7] << 8;
        info.height = b[8] | b[9] << 8;
        info.transparentIndex = gifDeclaresTransparency(b);
        return info;
    }
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        info.format = "PNG";
        info.width = b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
        info.height = b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
        return info;
    }
    jpeg_decompress_struct jpeg;
    ErrorJump error;
    jpeg.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&jpeg);
        throw BuildError("not a GIF, PNG or JPEG picture");
    }
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, b.data(), static_cast<unsigned long>(b.size()));
    jpeg_read_header(&jpeg, TRUE);
    info.format = "JPEG";
    info.width = static_cast<int>(jpeg.image_width);
    info.height = static_cast<int>(jpeg.image_height);
    jpeg_destroy_decompress(&jpeg);
    return info;
}
