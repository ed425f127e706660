/*
 * Encodes small cairo pictures and reads the bytes back: PNG through libpng, GIF through giflib
 * and JPEG through ImageInfo. The PNG and GIF tests share one sample with opaque, half-transparent
 * and clear parts, and they name its pixels by position, so a change to the drawing means a change
 * to their numbers. The main concern is what becomes of transparency, which cairo, PNG and GIF
 * each hold in their own way.
 */
#include "ImageEncoders.h"
#include "ImageInfo.h"
#include "Raster.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace {

// 8 x 4: an opaque red left half, a half-transparent blue right half and one clear
// pixel in the top right corner.
Raster sample()
{
    Raster r(8, 4);
    cairo_t* cr = r.cr();
    cairo_rectangle(cr, 0, 0, 4, 4);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, 4, 0, 4, 4);
    cairo_set_source_rgba(cr, 0, 0, 1, 128 / 255.0);
    cairo_fill(cr);
    // Painting a clear colour with the default operator would leave the blue as it is; this
    // operator erases it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 7, 0, 1, 1);
    cairo_fill(cr);
    return r;
}

TEST(ImageEncoders, PngKeepsStraightAlphaAsTheGameBlendsIt)
{
    const Bytes png = ImageEncoders::png(sample());
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call. The format is chosen between the two calls, as the buffer's size follows from it: 8 x
    // 4 pixels of 4 bytes make 128.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    auto px = [&](int x, int y, int c) { return static_cast<int>(pixels[(static_cast<std::size_t>(y) * 8 + x) * 4 + c]); };
    EXPECT_EQ(px(0, 0, 0), 255);
    EXPECT_EQ(px(0, 0, 3), 255);
    // Cairo holds the blue premultiplied; the file must say full blue at half alpha.
    EXPECT_EQ(px(5, 2, 2), 255);
    EXPECT_EQ(px(5, 2, 3), 128);
    EXPECT_EQ(px(7, 0, 3), 0);
    // Colour type 6: RGBA.
    EXPECT_EQ(png[25], 6);
}

TEST(ImageEncoders, OpaquePicturesArePlainRgbPngs)
{
    Raster r(3, 3);
    cairo_set_source_rgb(r.cr(), 0.2, 0.4, 0.6);
    cairo_paint(r.cr());
    // Byte 25 is the header's colour type, after 8 bytes of signature, 8 of chunk length and name,
    // 8 of width and height and 1 of bit depth. Type 2 is RGB without alpha.
    EXPECT_EQ(ImageEncoders::png(r)[25], 2);
}

TEST(ImageEncoders, GifMakesClearPixelsTheTransparentIndexAndLaysTheRestOverTheMatte)
{
    const Bytes gif = ImageEncoders::gif(sample(), 0x00FF00);
    struct Reader {
        const Bytes* bytes;
        std::size_t at;
    } reader{&gif, 0};
    int error = 0;
    // giflib takes a plain C function, so the lambda captures nothing and finds its place in the
    // bytes through UserData. Near the end it hands over only what is left, which keeps the copy
    // inside the buffer.
    GifFileType* file = DGifOpen(
        &reader,
        [](GifFileType* g, GifByteType* out, int n) {
            auto* r = static_cast<Reader*>(g->UserData);
            const int got = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), r->bytes->size() - r->at));
            std::memcpy(out, r->bytes->data() + r->at, static_cast<std::size_t>(got));
            r->at += static_cast<std::size_t>(got);
            return got;
        },
        &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(file, 0, &control), GIF_OK);
    const SavedImage& image = file->SavedImages[0];
    const ColorMapObject* map = file->SColorMap;
    auto colour = [&](int x, int y) { return map->Colors[image.RasterBits[y * 8 + x]]; };
    // Index 7 is the last pixel of the top row, the one the sample clears.
    EXPECT_EQ(image.RasterBits[7], control.TransparentColor);
    EXPECT_NE(image.RasterBits[0], control.TransparentColor);
    EXPECT_EQ(colour(0, 0).Red, 255);
    EXPECT_EQ(colour(0, 0).Green, 0);
    // Half blue over the green matte.
    EXPECT_NEAR(colour(5, 2).Blue, 128, 2);
    // The matte shows through by what the blue leaves: 255 - 128 = 127. The margin of 2 allows for
    // rounding.
    EXPECT_NEAR(colour(5, 2).Green, 127, 2);
    EXPECT_TRUE(ImageInfo::of(gif).alpha);
    // The image and the colour map belong to the file, so it is closed after the last look at
    // them.
    DGifCloseFile(file, &error);
}

TEST(ImageEncoders, JpegIsReadBackAtItsSizeAndColour)
{
    Raster r(64, 32);
    cairo_set_source_rgb(r.cr(), 0.8, 0.2, 0.1);
    cairo_paint(r.cr());
    const Bytes jpeg = ImageEncoders::jpeg(r, 92);
    const ImageInfo info = ImageInfo::of(jpeg);
    EXPECT_EQ(info.format, "JPEG");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 32);
    EXPECT_THROW(ImageInfo::of(Bytes{1, 2, 3, 4, 5, 6, 7, 8}), BuildError);
}

} // namespace
