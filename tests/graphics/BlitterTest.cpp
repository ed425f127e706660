#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "graphics/FancyHelper.h"
#include "graphics/Image.h"
#include "runtime/Ref.h"

namespace {

// A source image of the given pixels, marked as having alpha.
lang::Ref<Image> sourceImage(int w, int h, const std::vector<uint32_t>& pixels) {
    auto image = lang::make<Image>(w, h, true);
    std::copy(pixels.begin(), pixels.end(), image->getPixels());
    image->setAlpha(true);
    return image;
}

struct PixelCase {
    const char* name;
    uint32_t src;
    uint32_t dst;
    int opacity, red, green, blue;
    bool dstHasAlpha;
    uint32_t expected;
};

// Short, so that the test list (and CTest, which puts the parameter into the
// test's name) shows the pixels, not a dump of the object's bytes.
void PrintTo(const PixelCase& c, std::ostream* out) {
    *out << std::hex << c.src << " over " << c.dst << std::dec;
}

const PixelCase kPixelCases[] = {
    {"opaque neutral copies alpha byte too", 0xF8123456, 0xFF000000, 128, 128, 128, 128, false, 0xF8123456},
    {"alpha below 0x08 leaves destination", 0x07FFFFFF, 0xFF102030, 128, 128, 128, 128, false, 0xFF102030},
    {"opaque white tinted red 64", 0xFFFFFFFF, 0xFF000000, 128, 64, 128, 128, false, 0xFF78F8F8},
    {"half white over black", 0x80FFFFFF, 0xFF000000, 128, 128, 128, 128, false, 0xFF808080},
    {"half white over colour", 0x80FFFFFF, 0xFF123456, 128, 128, 128, 128, false, 0xFF8797A6},
    {"half over transparent with destination alpha", 0x80FFFFFF, 0x00123456, 128, 128, 128, 128, true, 0x80FFFFFF},
    {"half over opaque with destination alpha blends", 0x80FFFFFF, 0xFF000000, 128, 128, 128, 128, true, 0xFF808080},
    {"half over transparent with destination alpha stays untinted", 0x80FFFFFF, 0x00000000, 128, 64, 128, 128,
     true, 0x80FFFFFF},
    {"opacity 64 turns opaque into a blend", 0xFFFFFFFF, 0xFF000000, 64, 128, 128, 128, false, 0xFF787878},
    {"tinted blend", 0x80FFFFFF, 0xFF000000, 128, 64, 128, 128, false, 0xFF408080},
    {"brightened opaque saturates at five bits", 0xFF808080, 0xFF000000, 128, 128, 256, 128, false, 0xFF80F880},
    {"opacity 256 makes half alpha opaque, copied as it is", 0x80FFFFFF, 0xFF000000, 256, 128, 128, 128, false,
     0x80FFFFFF},
    {"fully transparent stays out at any opacity", 0x07FFFFFF, 0xFF102030, 200, 128, 128, 128, false, 0xFF102030},
    {"negative factor darkens to black, never into other channels", 0xFFFFFFFF, 0xFF000000, 128, -50, 128, 128,
     false, 0xFF00F8F8},
};

class BlitPixel : public testing::TestWithParam<PixelCase> {};

}  // namespace

TEST_P(BlitPixel, GivesTheExpectedPixel) {
    const PixelCase& c = GetParam();
    auto src = sourceImage(1, 1, {c.src});
    uint32_t dst = c.dst;
    auto helper = lang::make<FancyHelper>();
    helper->setFactors(c.opacity, c.red, c.green, c.blue);
    ASSERT_TRUE(helper->setSource(src.get()));
    Rectangle clip(0, 0, 1, 1);
    helper->blit(&dst, 1, 1, 0, 0, &clip, nullptr, c.dstHasAlpha);
    EXPECT_EQ(dst, c.expected) << std::hex << dst;
}

INSTANTIATE_TEST_SUITE_P(Paths, BlitPixel, testing::ValuesIn(kPixelCases),
                         [](const testing::TestParamInfo<PixelCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) n += isalnum(*p) ? *p : '_';
                             return n;
                         });

TEST(BlendTableTest, HoldsTheFiveBitBlend) {
    const uint8_t* t = FancyHelper::blendTable();
    EXPECT_EQ(t[16 << 10 | 0 << 5 | 31], 128);
    EXPECT_EQ(t[0 << 10 | 31 << 5 | 0], 248);
    EXPECT_EQ(t[31 << 10 | 31 << 5 | 0], 0);
    EXPECT_EQ(t[15 << 10 | 31 << 5 | 0], 128);
}

namespace {

// An 8 x 8 destination of one colour and a 4 x 4 opaque source whose every
// pixel is distinct, so that a wrong source offset shows.
struct TrimFixture : testing::Test {
    static constexpr uint32_t kBackground = 0xFF000000;
    std::vector<uint32_t> dst = std::vector<uint32_t>(64, kBackground);
    lang::Ref<Image> src;
    lang::Ref<FancyHelper> helper = lang::make<FancyHelper>();

    TrimFixture() {
        std::vector<uint32_t> pixels;
        for (int i = 0; i < 16; ++i) pixels.push_back(0xFF000000u | static_cast<uint32_t>(i + 1) * 0x010203u);
        src = sourceImage(4, 4, pixels);
        helper->setSource(src.get());
    }

    // Every destination pixel is either the source pixel under it, inside
    // the expected rectangle, or untouched.
    void expectDrawn(int x, int y, const Rectangle& drawn, const Rectangle* srcRect = nullptr) {
        int sx0 = srcRect ? srcRect->x : 0, sy0 = srcRect ? srcRect->y : 0;
        for (int dy = 0; dy < 8; ++dy)
            for (int dx = 0; dx < 8; ++dx) {
                bool inside = dx >= drawn.x && dx < drawn.x + drawn.width && dy >= drawn.y && dy < drawn.y + drawn.height;
                uint32_t want = inside ? src->getPixels()[(dy - y + sy0) * 4 + (dx - x + sx0)] : kBackground;
                ASSERT_EQ(dst[static_cast<size_t>(dy * 8 + dx)], want) << "at " << dx << "," << dy;
            }
    }
};

}  // namespace

TEST_F(TrimFixture, TrimsAtEveryEdge) {
    struct Case {
        int x, y;
        Rectangle clip;
        Rectangle drawn;
    } cases[] = {
        {2, 2, {0, 0, 8, 8}, {2, 2, 4, 4}},      // inside
        {-2, 1, {0, 0, 8, 8}, {0, 1, 2, 4}},     // left edge of the target
        {1, -3, {0, 0, 8, 8}, {1, 0, 4, 1}},     // top edge
        {6, 1, {0, 0, 8, 8}, {6, 1, 2, 4}},      // right edge
        {1, 7, {0, 0, 8, 8}, {1, 7, 4, 1}},      // bottom edge
        {0, 0, {2, 1, 3, 2}, {2, 1, 2, 2}},      // clip inside the image
        {1, 1, {-5, -5, 100, 100}, {1, 1, 4, 4}},  // clip larger than the target
        {9, 0, {0, 0, 8, 8}, {0, 0, 0, 0}},      // right of everything
        {8, 0, {0, 0, 8, 8}, {0, 0, 0, 0}},      // touching the right edge
        {0, 0, {5, 5, 3, 3}, {0, 0, 0, 0}},      // clip beyond the image
        {-4, 0, {0, 0, 8, 8}, {0, 0, 0, 0}},     // ends exactly at the left edge
    };
    for (const Case& c : cases) {
        std::fill(dst.begin(), dst.end(), kBackground);
        helper->blit(dst.data(), 8, 8, c.x, c.y, &c.clip, nullptr, false);
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        expectDrawn(c.x, c.y, c.drawn);
    }
}

TEST_F(TrimFixture, SourceRectangleIsCutToTheSource) {
    Rectangle part(2, 1, 10, 2);  // reaches beyond the source's right edge
    Rectangle clip(0, 0, 8, 8);
    helper->blit(dst.data(), 8, 8, 3, 3, &clip, &part, false);
    expectDrawn(3, 3, {3, 3, 2, 2}, &part);

    std::fill(dst.begin(), dst.end(), kBackground);
    Rectangle outside(-3, -3, 4, 4);  // only its bottom-right pixel is in the source
    helper->blit(dst.data(), 8, 8, 0, 0, &clip, &outside, false);
    EXPECT_EQ(dst[0], src->getPixels()[0]);
    EXPECT_EQ(std::count(dst.begin(), dst.end(), kBackground), 63);
}

TEST_F(TrimFixture, OpacityZeroDrawsNothingNotEvenTheShadow) {
    helper->shadow = true;
    helper->shadowDx = 1;
    helper->shadowDy = 1;
    helper->setFactors(0, 128, 128, 128);
    helper->blit(dst.data(), 8, 8, 2, 2, nullptr, nullptr, false);
    EXPECT_EQ(std::count(dst.begin(), dst.end(), kBackground), 64);
}

TEST(ShadowTest, DarkensTheDestinationBeforeTheImageIsDrawn) {
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    std::vector<uint32_t> dst(36, kWhite);
    // Left column opaque, right column half transparent.
    auto src = sourceImage(2, 2, {0xFF0000FF, 0x80FF0000, 0xFF0000FF, 0x80FF0000});
    auto helper = lang::make<FancyHelper>();
    helper->setSource(src.get());
    helper->shadow = true;
    helper->shadowDx = 1;
    helper->shadowDy = 3;
    helper->setFactors(128, 40, 40, 40);  // tint plays no part in the shadow
    Rectangle clip(0, 0, 6, 5);           // cuts the shadow's lower row
    helper->blit(dst.data(), 6, 6, 1, 1, &clip, nullptr, false);

    // Opaque source at opacity 128: a = 15 of 31, white becomes 0x80 grey.
    EXPECT_EQ(dst[4 * 6 + 2], 0xFF808080u);
    // Alpha 0x80: a5 = 16, a = 8: 8 * 31 * 23 / 31 = 184.
    EXPECT_EQ(dst[4 * 6 + 3], 0xFFB8B8B8u);
    EXPECT_EQ(dst[5 * 6 + 2], kWhite);  // clipped
    // The image itself lies over its own area, tinted, not shadowed.
    EXPECT_EQ(dst[1 * 6 + 1], 0xFF000000u | (31 * 40 >> 7) << 3);
    int untouched = static_cast<int>(std::count(dst.begin(), dst.end(), kWhite));
    EXPECT_EQ(untouched, 36 - 2 - 4);
}

// Runs of eight and of four pixels take side-by-side paths; each must give
// what the one-pixel path gives (checked above against worked values) for
// every alpha, source and destination level, under every kind of factors.
// Whole rows go eight at a time where the processor can; strips twelve wide
// send a third of the pixels through the four-at-a-time path as well.
TEST(BlitterTest, SideBySidePathsMatchOneAtATime) {
    std::vector<uint32_t> src, dst;
    // Alpha changes fastest, so that the four pixels of a run differ.
    for (uint32_t s = 0; s < 32; ++s)
        for (uint32_t d = 0; d < 32; ++d)
            for (uint32_t a = 0; a < 32; ++a) {
                uint32_t sv = s << 3 | (a & 7), dv = d << 3 | (s & 7);
                src.push_back((a << 3 | (d & 7)) << 24 | sv << 16 | ((31 - s) << 3) << 8 | (sv ^ 0x55));
                // Every eighth destination pixel is fully transparent.
                dst.push_back((d % 8 == 0 ? 0u : 0xFFu - d) << 24 | dv << 16 | (dv ^ 0xAA) << 8 | ((31 - d) << 3));
            }
    const int w = 256, h = 128, n = w * h;
    ASSERT_EQ(static_cast<int>(src.size()), n);
    auto image = sourceImage(w, h, src);
    struct Factors {
        int opacity, red, green, blue;
    } factorSets[] = {{128, 128, 128, 128}, {128, 64, 200, 128}, {100, 128, 128, 128},
                      {77, 300, 20, 129},   {300, 128, 128, 128}, {128, 8191, 0, 1}};
    for (const Factors& f : factorSets)
        for (bool dstHasAlpha : {false, true}) {
            auto helper = lang::make<FancyHelper>();
            helper->setFactors(f.opacity, f.red, f.green, f.blue);
            helper->setSource(image.get());
            std::vector<uint32_t> wide = dst, strips = dst, narrow = dst;
            helper->blit(wide.data(), w, h, 0, 0, nullptr, nullptr, dstHasAlpha);
            for (int x = 0; x < w; x += 12) {
                Rectangle strip(x, 0, std::min(12, w - x), h);
                helper->blit(strips.data(), w, h, strip.x, strip.y, nullptr, &strip, dstHasAlpha);
            }
            for (int i = 0; i < n; ++i) {
                Rectangle one(i % w, i / w, 1, 1);
                helper->blit(narrow.data(), w, h, one.x, one.y, nullptr, &one, dstHasAlpha);
            }
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(wide[static_cast<size_t>(i)] == narrow[static_cast<size_t>(i)] &&
                            strips[static_cast<size_t>(i)] == narrow[static_cast<size_t>(i)])
                    << std::hex << "one at a time " << narrow[static_cast<size_t>(i)] << " whole rows "
                    << wide[static_cast<size_t>(i)] << " strips " << strips[static_cast<size_t>(i)] << ", src " << src[static_cast<size_t>(i)] << " dst " << dst[static_cast<size_t>(i)]
                    << std::dec << " factors " << f.opacity << "," << f.red << "," << f.green << "," << f.blue
                    << " dstHasAlpha " << dstHasAlpha;
        }
}
