/*
 * Compresses a raster's colours to a JPEG in memory, one row at a time, leaving the alpha out. A
 * libjpeg error jumps back into the writer, which cleans up and throws BuildError.
 */
#include "ImageEncoders.h"
#include "Raster.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// manager must stay the first member: libjpeg hands back a pointer to it, which jumpOnError casts
// to the whole struct.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it.
void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

} // namespace

Bytes ImageEncoders::jpeg(const Raster& raster, int quality)
{
    const std::vector<std::uint8_t> rgba = raster.straightRgba();
    const int w = raster.width(), h = raster.height();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);

    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw BuildError("libjpeg failed to write a picture");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    // jpeg_set_defaults gives the luma component factors of 2, so this must follow it.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        const std::size_t y = info.next_scanline;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                row[static_cast<std::size_t>(x) * 3 + c] = rgba[(y * w + x) * 4 + c];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and its size are final only after jpeg_finish_compress. It was allocated by
    // jpeg_mem_dest and is not released by jpeg_destroy_compress, hence the free below.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
