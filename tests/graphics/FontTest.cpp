/*
 * Exercises fonts with a real face behind them: text metrics, glyph coverage, and strings painted
 * into an Image. Expected values come either from a fixed table of pixel numbers or from the font
 * itself, as when the drawing test asks for a glyph's coverage and then looks for that glyph among
 * the image's pixels. The last test covers the separator and screen depth calls of SystemInfo and
 * shares nothing with the font tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/SystemInfo.h"
#include "runtime/Ref.h"

namespace {

lang::Ref<Font> arial(int style, int size) {
    return lang::make<Font>(Font::defaultFace(), style, size, 0, 0, 0);
}

}  // namespace

// The panels lay text out by these numbers (Liberation Sans, Arial's metrics).
TEST(FontTest, MetricsAreStableAtTheGamesSizes) {
    // The hello and score columns are the pixel widths of "Hello" and "Score: 12,345". In each row
    // height is ascent plus descent, as in 33 + 8 = 41, so a changed number in one of these
    // columns has to be matched in another.
    struct Case {
        int style, size;
        int height, ascent, descent;
        int hello, score;
    } cases[] = {
        {0, 12, 14, 11, 3, 29, 76},
        {Font::BOLD, 12, 14, 11, 3, 29, 79},
        {0, 14, 16, 13, 3, 32, 89},
        {Font::BOLD | Font::UNDERLINE, 14, 16, 13, 3, 35, 92},
        {Font::BOLD, 36, 41, 33, 8, 88, 232},
    };
    for (const Case& c : cases) {
        auto font = arial(c.style, c.size);
        // Without a face the numbers below would mean nothing, so the test stops here.
        ASSERT_NE(font->getHandle(), nullptr) << "no face for Arial: is fonts-liberation2 installed?";
        lang::Ref<FontMetrics> m = font->getFontMetrics();
        SCOPED_TRACE(testing::Message() << "style " << c.style << " size " << c.size);
        EXPECT_EQ(m->getHeight(), c.height);
        EXPECT_EQ(m->getAscent(), c.ascent);
        EXPECT_EQ(m->getDescent(), c.descent);
        EXPECT_EQ(m->stringWidth("Hello"), c.hello);
        EXPECT_EQ(m->stringWidth(lang::String("Score: 12,345")), c.score);
        // A default-constructed string and an empty literal both have to measure 0.
        EXPECT_EQ(m->stringWidth(lang::String()), 0);
        EXPECT_EQ(m->stringWidth(""), 0);
    }
}

// The italic font also carries the underline bit, so one object shows that the two bits combine,
// while the bold one shows that underline stays off unless asked for.
TEST(FontTest, StyleBitsChooseTheFace) {
    auto plain = arial(0, 20), bold = arial(Font::BOLD, 20), italic = arial(Font::ITALIC | Font::UNDERLINE, 20);
    EXPECT_GT(bold->getFontMetrics()->stringWidth("Wide words"), plain->getFontMetrics()->stringWidth("Wide words"));
    EXPECT_TRUE(italic->getHandle()->underline());
    EXPECT_FALSE(bold->getHandle()->underline());
    // An italic l leans: its box is wider than the upright one.
    platform::FontGlyph upright, leaning;
    ASSERT_TRUE(plain->getGlyphCoverage('l', upright));
    ASSERT_TRUE(italic->getGlyphCoverage('l', leaning));
    EXPECT_GT(leaning.width, upright.width);
}

// Each round takes a fresh font, so both threads have a chance to be the first to ask for its
// metrics. They write to separate slots, and the joins make those writes visible before the
// comparison. The raw pointers are compared after the returned Refs are gone, which relies on the
// font keeping its metrics object.
TEST(FontTest, OneMetricsObjectPerFontEvenUnderRace) {
    for (int round = 0; round < 20; ++round) {
        auto font = arial(0, 12);
        FontMetrics* seen[2] = {};
        std::thread a([&] { seen[0] = font->getFontMetrics().get(); });
        std::thread b([&] { seen[1] = font->getFontMetrics().get(); });
        a.join();
        b.join();
        ASSERT_EQ(seen[0], seen[1]);
        EXPECT_EQ(font->getFontMetrics().get(), seen[0]);
    }
}

// Coverage runs from 0 to 64, not to 255, so code that blends with it must scale by 64.
TEST(FontTest, GlyphCoverageHasSixtyFiveLevels) {
    auto font = arial(0, 24);
    platform::FontGlyph g;
    ASSERT_TRUE(font->getGlyphCoverage('H', g));
    EXPECT_GT(g.width, 0);
    EXPECT_EQ(g.pitch % 4, 0);
    EXPECT_GE(g.pitch, g.width);
    EXPECT_GT(g.top, 10);  // the box starts well above the baseline
    EXPECT_GT(g.advance, g.width);
    int full = 0;
    for (uint8_t level : g.coverage) {
        ASSERT_LE(level, 64);
        full += level == 64;
    }
    EXPECT_GT(full, 0);  // the stems are solid
    // Bytes between width and pitch pad the row and must be 0. With a width of 17 and a pitch of
    // 20, columns 17 to 19 are padding.
    for (int y = 0; y < g.height; ++y)
        for (int x = g.width; x < g.pitch; ++x) ASSERT_EQ(g.coverage[static_cast<size_t>(y * g.pitch + x)], 0);

    // A glyph without ink still succeeds: its box is empty, but its advance moves the pen.
    platform::FontGlyph space;
    ASSERT_TRUE(font->getGlyphCoverage(' ', space));
    EXPECT_TRUE(space.empty());
    EXPECT_GT(space.advance, 0);
    platform::FontGlyph high;
    ASSERT_TRUE(font->getGlyphCoverage(0xE9, high));  // e with acute, drawn like any letter
    EXPECT_FALSE(high.empty());
}

// White on opaque black makes the result readable from the pixels: outside the glyph's box they
// must stay black, and at coverage 64 they must be pure white. Partly covered pixels are blends
// and are not checked.
TEST(FontTest, DrawStringPaintsWhereTheGlyphIsAndNowhereElse) {
    auto image = lang::make<Image>(60, 30, true);
    lang::Ref<GraphicsI> g = image->getGraphics();
    g->setColor(&Color::black);
    g->fillRect(0, 0, 60, 30);
    auto font = arial(0, 24);
    g->setFont(font.get());
    g->setColor(&Color::white);
    g->setOrigin(5, 0);
    g->drawString(lang::String("I"), 10, 24);  // baseline at row 24, pen at column 15

    platform::FontGlyph glyph;
    ASSERT_TRUE(font->getGlyphCoverage('I', glyph));
    // glyph.top counts upwards from the baseline while image rows count down, hence the
    // subtraction: a top of 17 would put the box's first row at 7.
    int left = 15 + glyph.left, top = 24 - glyph.top;
    int inside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            uint32_t p = image->getPixels()[y * 60 + x];
            bool inBox = x >= left && x < left + glyph.width && y >= top && y < top + glyph.height;
            if (!inBox) {
                ASSERT_EQ(p, 0xFF000000u) << x << "," << y;
            } else if (glyph.coverage[static_cast<size_t>((y - top) * glyph.pitch + x - left)] == 64) {
                EXPECT_EQ(p, 0xFFFFFFFFu) << x << "," << y;
                ++inside;
            }
        }
    EXPECT_GE(inside, glyph.height);  // a solid stem at least

    // Underlined text draws a line below the baseline as wide as the text.
    auto underlined = arial(Font::UNDERLINE, 24);
    g->setOrigin(0, 0);
    g->setColor(&Color::black);
    g->fillRect(0, 0, 60, 30);
    g->setFont(underlined.get());
    g->setColor(&Color::yellow);
    // Spaces have no ink of their own, so yellow pixels can come from the underline alone.
    g->drawString(lang::String("  "), 4, 20);
    int width = underlined->getFontMetrics()->stringWidth("  ");
    int line = 20 + underlined->getHandle()->underlinePosition();
    // The line covers columns 4 to 3 + width. With a width of 14 that is 4 to 17, and column 18
    // must still be black.
    EXPECT_EQ(image->getPixels()[line * 60 + 4], 0xFFFFFF00u);
    EXPECT_EQ(image->getPixels()[line * 60 + 3 + width], 0xFFFFFF00u);
    EXPECT_EQ(image->getPixels()[line * 60 + 4 + width], 0xFF000000u);
}

// The buffers start out full of letters, so a length of 1 proves that the call wrote a terminator
// as well as the character. A one-byte buffer has no room for both and must be left as it was.
TEST(SystemInfoTest, SeparatorsAreSingleCharacters) {
    char decimal[4] = "xyz", thousands[4] = "xyz";
    decimalSeparator(decimal, sizeof decimal);
    thousandsSeparator(thousands, sizeof thousands);
    EXPECT_EQ(std::strlen(decimal), 1u);
    EXPECT_EQ(std::strlen(thousands), 1u);
    char tiny[1] = {'q'};
    decimalSeparator(tiny, 1);
    EXPECT_EQ(tiny[0], 'q');
    EXPECT_EQ(screenBitsPerPixel(), 32);
}
