/*
 * Holds expected pictures as tightly packed rows of 32-bit pixels and compares them with painted
 * buffers. Image strides are in bytes and are divided by 4 to step through pixels, so padding at
 * the end of a row is neither compared nor copied.
 */
#include "Picture.h"

#include "graphics/Image.h"

Picture::Picture(int w, int h, uint32_t fillColor)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fillColor)
{
}

// Parts outside the picture are clipped: on a width of 40, x = 38 with w = 4 sets columns 38 and
// 39.
void Picture::fill(int x, int y, int w, int h, uint32_t argb)
{
    for (int row = y; row < y + h; row++)
        for (int column = x; column < x + w; column++)
            if (row >= 0 && row < height && column >= 0 && column < width)
                pixels[static_cast<size_t>(row) * width + column] = argb;
}

int Picture::differences(const uint32_t* other, int otherStridePixels) const
{
    int count = 0;
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            if (other[static_cast<size_t>(row) * otherStridePixels + column] != at(column, row))
                count++;
    return count;
}

int Picture::differences(const Image& image) const
{
    // Sizes are not compared, so the image must be at least as large as the picture.
    return differences(image.getPixels(), image.getStride() / 4);
}

Picture Picture::of(const Image& image)
{
    Picture p(image.getWidth(), image.getHeight(), 0);
    for (int row = 0; row < p.height; row++)
        for (int column = 0; column < p.width; column++)
            p.pixels[static_cast<size_t>(row) * p.width + column] =
                image.getPixels()[static_cast<size_t>(row) * (image.getStride() / 4) + column];
    return p;
}

lang::Ref<Image> solidImage(int width, int height, uint32_t argb)
{
    auto image = lang::make<Image>(width, height, true);
    fillImage(*image, 0, 0, width, height, argb);
    if ((argb >> 24) != 0xFF)
        image->setAlpha(true);
    return image;
}

// Unlike Picture::fill() this does not clip; the rectangle must lie inside the image.
void fillImage(Image& image, int x, int y, int w, int h, uint32_t argb)
{
    uint32_t* pixels = image.getPixels();
    for (int row = y; row < y + h; row++)
        for (int column = x; column < x + w; column++)
            pixels[static_cast<size_t>(row) * (image.getStride() / 4) + column] = argb;
}
