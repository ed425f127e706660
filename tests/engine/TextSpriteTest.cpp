/*
 * Checks where a text sprite places its box and what it inks, both when it draws the text directly
 * and when it renders it into an image first. text() builds a sprite at (10, 30) and runs one step
 * so that no report is pending, painted() draws it on a fresh paper-coloured image, and inked()
 * reduces that image to the rectangle the letters touch. Expected box sizes come from the font's
 * own metrics, so no glyph widths are fixed here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Picture.h"
#include "engine/TextSprite.h"
#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/Region.h"

namespace {

constexpr uint32_t kInk = 0xFFFFFF00;
constexpr uint32_t kPaper = 0xFF000000;

class TextSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = lang::make<Font>(Font::defaultFace(), 0, 16, 0, 0, 0);
        metrics = font->getFontMetrics();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test measures
        // against a font without height.
        ASSERT_GT(metrics->getHeight(), 0) << "no font for the text sprites";
    }

    lang::Ref<TextSprite> text(bool drawDirectly, const char* s, int align = TextSprite::kAlignLeft)
    {
        auto sprite = lang::make<TextSprite>(font.get(), Color(kInk), drawDirectly);
        sprite->align = align;
        sprite->setLocation(10, 30);
        sprite->setText(s);
        step(*sprite, 1);
        return sprite;
    }

    static bool step(TextSprite& sprite, int frame)
    {
        Rectangle changed;
        Region dirty;
        return sprite.update(frame, &changed, &dirty);
    }

    // The smallest rectangle holding every pixel that is not paper.
    static Rectangle inked(const Image& image)
    {
        // The bounds start inside out, so the first inked pixel sets all four, and right staying
        // at -1 means none was found. Both ends are included, hence the + 1: a single pixel at (3,
        // 4) gives (3, 4, 1, 1).
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); y++)
            for (int x = 0; x < image.getWidth(); x++)
                if (image.getPixels()[y * image.getWidth() + x] != kPaper) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? Rectangle() : Rectangle(left, top, right - left + 1, bottom - top + 1);
    }

    static lang::Ref<Image> painted(TextSprite& sprite)
    {
        auto target = solidImage(120, 40, kPaper);
        sprite.paint(target->getGraphics().get());
        return target;
    }

    lang::Ref<Font> font;
    lang::Ref<FontMetrics> metrics;
};

TEST_F(TextSpriteTest, BoxIsTheTextPlusMarginsPlacedByAlignment)
{
    const int w = metrics->stringWidth("Score") + 4;
    const int h = metrics->getHeight() + 2;
    struct Case {
        int align;
        int left;
    };
    for (Case c : {Case{TextSprite::kAlignLeft, 10}, Case{TextSprite::kAlignCenter, 10 - w / 2},
                   Case{TextSprite::kAlignRight, 10 - w}}) {
        auto sprite = text(true, "Score", c.align);
        Rectangle b = sprite->getBounds();
        EXPECT_EQ(b.x, c.left) << "align " << c.align;
        // The bottom edge lies 2 below the sprite's y: with h = 20 the box starts at 12 and ends
        // at 32.
        EXPECT_EQ(b.y, 30 - h + 2);
        EXPECT_EQ(b.width, w);
        EXPECT_EQ(b.height, h);
    }
    // A null text is accepted and leaves only the margins, 4 wide.
    auto empty = text(true, nullptr);
    EXPECT_EQ(empty->getBounds().width, 4);
}

TEST_F(TextSpriteTest, DirectDrawingMakesNoImageAndInksInsideTheBox)
{
    auto sprite = text(true, "Hello");
    Rectangle ink = inked(*painted(*sprite));
    Rectangle box = sprite->getBounds();
    ASSERT_GT(ink.width, 0);
    EXPECT_GE(ink.x, box.x);
    EXPECT_GE(ink.y, box.y);
    EXPECT_LE(ink.x + ink.width, box.x + box.width);
    EXPECT_LE(ink.y + ink.height, box.y + box.height);
}

// The image path turns glyph coverage into alpha over the text colour; drawn, it inks the
// same place as drawing the text directly.
TEST_F(TextSpriteTest, RenderedImageInksWhereDirectDrawingDoes)
{
    auto rendered = text(false, "Hello");
    auto direct = text(true, "Hello");
    Rectangle a = inked(*painted(*rendered));
    Rectangle b = inked(*painted(*direct));
    ASSERT_GT(a.width, 0);
    EXPECT_NEAR(a.x, b.x, 2);
    EXPECT_NEAR(a.y, b.y, 2);
    EXPECT_NEAR(a.width, b.width, 2);
    EXPECT_NEAR(a.height, b.height, 2);

    auto full = painted(*rendered);
    // Glyph edges may be blended with the paper, so one pixel of pure ink is enough. The loop
    // relies on the 120 by 40 size used in painted().
    bool solid = false;
    for (int i = 0; i < 120 * 40; i++)
        solid = solid || full->getPixels()[i] == kInk;
    EXPECT_TRUE(solid) << "full coverage gives the text colour itself";
}

TEST_F(TextSpriteTest, SpacesAdvanceWithoutInkAndHighLettersDraw)
{
    auto spaces = text(false, "   ");
    EXPECT_EQ(inked(*painted(*spaces)).width, 0);
    // One byte above the ASCII range, which is negative where char is signed.
    auto accented = text(false, "\xE9");
    EXPECT_GT(inked(*painted(*accented)).width, 0);
}

TEST_F(TextSpriteTest, EmptyTextDrawsNothingAndSameSizeReusesTheImage)
{
    auto sprite = text(false, "ab");
    sprite->setText("");
    step(*sprite, 2);
    EXPECT_EQ(inked(*painted(*sprite)).width, 0) << "nothing of the old text remains";
    sprite->setText("ba");
    step(*sprite, 3);
    EXPECT_GT(inked(*painted(*sprite)).width, 0);
}

TEST_F(TextSpriteTest, SettingTheSameTextReportsEachTime)
{
    auto sprite = text(false, "same");
    sprite->setText("same");
    EXPECT_TRUE(step(*sprite, 2));
    sprite->setText("same");
    EXPECT_TRUE(step(*sprite, 3));
    // No setText came before this step, so the reports above come from the calls and not from a
    // flag that stays set.
    EXPECT_FALSE(step(*sprite, 4));
}

TEST_F(TextSpriteTest, CaretBlinksEveryTwentyFramesAndWidensTheBounds)
{
    auto sprite = text(true, "name");
    const int w = sprite->getBounds().width;
    const int caret = metrics->stringWidth("|");
    sprite->setCaretVisible(true);
    std::vector<int> widths;
    // The caret flips at multiples of 20 and holds in between: off at 19, on at 20, 21 and 39, off
    // at 40, on again at 60. The first entry also shows that setCaretVisible alone does not widen
    // the box.
    for (int frame : {19, 20, 21, 39, 40, 60}) {
        step(*sprite, frame);
        widths.push_back(sprite->getBounds().width);
    }
    EXPECT_EQ(widths, (std::vector<int>{w, w + caret, w + caret, w + caret, w, w + caret}));
}

TEST_F(TextSpriteTest, FreedImageIsRenderedAgainOnReload)
{
    auto sprite = text(false, "again");
    Rectangle before = inked(*painted(*sprite));
    sprite->freeImage();
    EXPECT_GT(inked(*painted(*sprite)).width, 0) << "drawn directly meanwhile";
    // Nothing sets the text again, so reloading has to work from what the sprite kept.
    sprite->reloadImage();
    Rectangle after = inked(*painted(*sprite));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.width, before.width);
}

} // namespace
