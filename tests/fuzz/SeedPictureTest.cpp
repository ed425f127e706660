#include "graphics/Image.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The picture seeds are real files, so they also pin down what the decoders give.
// Expected colours were read with ImageMagick: the pixel at the centre and the
// last one, 0xAARRGGBB. A fully transparent pixel is compared by alpha only.
struct Picture {
    const char* file;
    int width, height;
    uint32_t centre, last;
};

const Picture kPictures[] = {
    {"jpeg/baseline.jpg", 8, 8, 0xff670399, 0xff1500de},
    {"jpeg/cmyk.jpg", 5, 5, 0xff02fffd, 0xff02fffd},
    {"jpeg/gray.jpg", 6, 6, 0xff696969, 0xff060606},
    {"jpeg/progressive.jpg", 17, 9, 0xff81c27e, 0xfff8fffa},
    {"jpeg/subsampled.jpg", 11, 7, 0xffffc47a, 0xff70006d},
    {"png/alpha.png", 5, 5, 0x88ff0000, 0x00000000},
    {"png/game-knob.png", 20, 28, 0xffa67f30, 0x00000000},
    {"png/gray-adam7.png", 9, 9, 0xff7f7f7f, 0xff000000},
    {"png/palette.png", 7, 5, 0xffbf2000, 0xff008000},
    {"png/rgb.png", 2, 2, 0xffff0000, 0xffff0000},
    {"png/sixteen-bit.png", 4, 3, 0xff7f7f7f, 0xff000000},
    {"gif/game-check.gif", 24, 24, 0xff6ce07a, 0x00000000},
    {"gif/gif87a.gif", 8, 3, 0xff800080, 0xff0000ff},
    {"gif/interlaced.gif", 9, 7, 0xff808080, 0xffeaea15},
    {"gif/one-pixel.gif", 1, 1, 0xffff0000, 0xffff0000},
    {"gif/transparent.gif", 6, 6, 0xff008000, 0x00000000},
    {"gif/two-frames.gif", 5, 4, 0xffffffff, 0xffffffff},
};

// Pictures a decoder still gets wrong; whoever fixes one removes its line.
const std::set<std::string> kKnownWrong = {
};

const fs::path kSeeds = fs::path(SPRONGLE_TEST_DATA) / ".." / ".." / "fuzz" / "corpus";

// Rounding differs between decoders by a step or two per channel.
bool close(uint32_t got, uint32_t want)
{
    if ((want >> 24) == 0)
        return (got >> 24) == 0;
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(got >> shift & 0xff) - int(want >> shift & 0xff)) > 3)
            return false;
    return true;
}

testing::AssertionResult pixelIs(const Image& image, int x, int y, uint32_t want)
{
    const uint32_t got = image.getPixels()[y * image.getWidth() + x];
    if (close(got, want))
        return testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08x, not 0x%08x", x, y, got, want);
    return testing::AssertionFailure() << text;
}

TEST(SeedPictures, DecodeToTheColoursImageMagickSees)
{
    for (const Picture& picture : kPictures) {
        if (kKnownWrong.count(picture.file) != 0) {
            std::printf("known wrong, not checked: %s\n", picture.file);
            continue;
        }
        SCOPED_TRACE(picture.file);
        std::ifstream in(kSeeds / picture.file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        const lang::Ref<Image> image = lang::adopt(new Image(bytes.data(), static_cast<int>(bytes.size())));
        ASSERT_TRUE(image->isLoaded());
        ASSERT_EQ(image->getWidth(), picture.width);
        ASSERT_EQ(image->getHeight(), picture.height);
        EXPECT_TRUE(pixelIs(*image, picture.width / 2, picture.height / 2, picture.centre));
        EXPECT_TRUE(pixelIs(*image, picture.width - 1, picture.height - 1, picture.last));
    }
}

}  // namespace
