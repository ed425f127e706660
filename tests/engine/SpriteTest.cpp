/*
 * Checks how a sprite reports changes, computes its bounds and paints. The fixture places a 10 by
 * 10 red sprite at (5, 5) and takes its first report with step(), so that a test starts with
 * nothing pending. A test then changes the sprite and either steps it to collect the changed area
 * or paints it on a black image and compares pixels. Order matters: a report is handed over once,
 * and a change of visibility reaches painting only through the step.
 */
#include <gtest/gtest.h>

#include "Picture.h"
#include "engine/Sprite.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/Region.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFCC0000;

struct Step {
    bool changed;
    Rectangle area;
};

// One frame step as the canvas runs it: a cleared rectangle, a region of its own.
Step step(SpriteBase& sprite, Region* dirty = nullptr, int frame = 0)
{
    Region own;
    Step s{false, Rectangle()};
    // The rectangle starts fresh, so the area read afterwards comes from this update alone. A test
    // that also needs the region passes its own.
    s.changed = sprite.update(frame, &s.area, dirty ? dirty : &own);
    return s;
}

void expectRect(const Rectangle& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sprite = lang::make<Sprite>();
        sprite->setImage(solidImage(10, 10, kRed).get());
        sprite->setLocation(5, 5);
        step(*sprite);  // hands over what placing it reported
    }

    lang::Ref<Sprite> sprite;
};

TEST_F(SpriteTest, MoveReportsOldAndNewAreaOnce)
{
    sprite->setLocation(20, 5);
    Region dirty;
    Step first = step(*sprite, &dirty);
    EXPECT_TRUE(first.changed);
    // The areas (5, 5, 10, 10) and (20, 5, 10, 10) are joined into one rectangle: x runs from 5 to
    // 30, so the width is 25 and the gap between them is included.
    expectRect(first.area, 5, 5, 25, 10);
    Rectangle inside(5, 5, 25, 10), right(30, 5, 1, 10), below(5, 15, 25, 1);
    EXPECT_TRUE(dirty.intersects(&inside));
    EXPECT_FALSE(dirty.intersects(&right));
    EXPECT_FALSE(dirty.intersects(&below));

    EXPECT_FALSE(step(*sprite).changed);
}

TEST_F(SpriteTest, VisibilityChangesReportOnceAndHiddenSpritesReportNothing)
{
    sprite->setVisible(true);
    EXPECT_FALSE(step(*sprite).changed) << "showing a shown sprite";

    sprite->setVisible(false);
    Step hidden = step(*sprite);
    EXPECT_TRUE(hidden.changed);
    expectRect(hidden.area, 5, 5, 10, 10);

    // Moves made while hidden are not reported but still count: 40 + 1 puts the sprite at (41, 41)
    // when it is shown again below.
    sprite->setLocation(40, 40);
    sprite->translate(1, 1);
    EXPECT_FALSE(step(*sprite).changed) << "a hidden sprite moved";

    sprite->setVisible(false);
    EXPECT_FALSE(step(*sprite).changed) << "hiding a hidden sprite";

    sprite->setVisible(true);
    Step shown = step(*sprite);
    EXPECT_TRUE(shown.changed);
    expectRect(shown.area, 41, 41, 10, 10);
}

// Hiding takes effect in the frame step, so the canvas repaints the area in the same frame
// in which the sprite stops drawing.
TEST_F(SpriteTest, PaintFollowsVisibilityOnlyAfterTheStep)
{
    auto target = solidImage(20, 20, kBlack);
    auto g = target->getGraphics();
    sprite->setVisible(false);
    sprite->paint(g.get());
    EXPECT_EQ(target->getPixels()[6 * 20 + 6], kRed) << "still shown before the step";

    fillImage(*target, 0, 0, 20, 20, kBlack);
    step(*sprite);
    sprite->paint(g.get());
    EXPECT_EQ(Picture(20, 20, kBlack).differences(*target), 0);
}

TEST_F(SpriteTest, ClipRectangleLimitsReportsBoundsAndPainting)
{
    Rectangle clip(10, 0, 20, 30);
    sprite->setClipRect(&clip);
    step(*sprite);
    // The sprite covers x 5 to 14 and the clip x 10 to 29, which leaves 10 to 14.
    expectRect(sprite->getBounds(), 10, 5, 5, 10);
    EXPECT_FALSE(sprite->contains(7, 7));
    EXPECT_TRUE(sprite->contains(12, 7));

    // Now the sprite covers x 0 to 9 and ends just before the clip, so its new place adds nothing
    // to the report.
    sprite->setLocation(0, 5);
    Step moved = step(*sprite);
    EXPECT_TRUE(moved.changed);
    expectRect(moved.area, 10, 5, 5, 10);  // only the old area, inside the clip

    auto target = solidImage(20, 20, kBlack);
    // No step runs between this move and the paint: a new location shows at once, unlike a change
    // of visibility.
    sprite->setLocation(5, 5);
    sprite->paint(target->getGraphics().get());
    Picture expected(20, 20, kBlack);
    expected.fill(10, 5, 5, 10, kRed);
    EXPECT_EQ(expected.differences(*target), 0);
}

TEST_F(SpriteTest, ExcludeRectangleIsLeftOutOfPaintingButNotOfBounds)
{
    Rectangle hole(8, 8, 3, 3);
    sprite->setExcludeRect(&hole);
    EXPECT_FALSE(step(*sprite).changed) << "excluding reports nothing";
    expectRect(sprite->getBounds(), 5, 5, 10, 10);

    auto target = solidImage(20, 20, kBlack);
    sprite->paint(target->getGraphics().get());
    Picture expected(20, 20, kBlack);
    expected.fill(5, 5, 10, 10, kRed);
    expected.fill(8, 8, 3, 3, kBlack);
    EXPECT_EQ(expected.differences(*target), 0);
}

TEST_F(SpriteTest, ContainsUsesTheBoundsLastComputed)
{
    sprite->getBounds();
    sprite->setLocation(100, 100);
    // setLocation reports, which recomputes the bounds; an unreported change does not.
    EXPECT_TRUE(sprite->contains(100, 100));
    sprite->setVisible(false);
    sprite->setLocation(200, 200);
    // No step has run since the sprite was hidden, yet the move already went unreported and left
    // the bounds at (100, 100).
    EXPECT_TRUE(sprite->contains(100, 100));
    EXPECT_FALSE(sprite->contains(200, 200));
    sprite->getBounds();
    EXPECT_TRUE(sprite->contains(200, 200));
}

TEST_F(SpriteTest, EmptyReportIntoEmptyAreaStillCountsAsChange)
{
    sprite->addChanged(Rectangle(3, 3, 0, 5));
    Step s = step(*sprite);
    // The reported rectangle has no width, so the flag cannot be worked out from the size of the
    // area.
    EXPECT_TRUE(s.changed);
    expectRect(s.area, 3, 3, 0, 5);
}

TEST_F(SpriteTest, CloneSharesThePictureButNotPlaceOrEffects)
{
    sprite->setLocation(100, 50);
    sprite->setColorFactors(64, 128, 128, 128);
    lang::Ref<Sprite> copy = lang::adopt(sprite->clone());
    EXPECT_EQ(copy->getX(), 0);
    EXPECT_EQ(copy->getY(), 0);
    EXPECT_EQ(copy->getWidth(), 10);
    EXPECT_EQ(copy->getHeight(), 10);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->getOpacity(), 128);
    EXPECT_FALSE(step(*copy).changed);

    auto target = solidImage(20, 20, kBlack);
    copy->paint(target->getGraphics().get());
    EXPECT_EQ(target->getPixels()[0], kRed) << "same image";
}

TEST_F(SpriteTest, ZeroOpacityDrawsNothingOnImages)
{
    sprite->setColorFactors(0, 128, 128, 128);
    EXPECT_TRUE(step(*sprite).changed);
    auto target = solidImage(20, 20, kBlack);
    sprite->paint(target->getGraphics().get());
    EXPECT_EQ(Picture(20, 20, kBlack).differences(*target), 0);
}

TEST_F(SpriteTest, OpaqueTestReadsTheAlphaOfThePixel)
{
    auto image = solidImage(4, 4, 0x00FFFFFF);
    // An alpha of 1 already counts as opaque. The points are picture coordinates, not shifted by
    // the sprite's (5, 5), and asking for (2, 1) as well catches swapped axes.
    fillImage(*image, 1, 2, 1, 1, 0x01FFFFFF);
    sprite->setImage(image.get());
    EXPECT_TRUE(sprite->isOpaqueAt(1, 2));
    EXPECT_FALSE(sprite->isOpaqueAt(2, 1));
    EXPECT_FALSE(sprite->isOpaqueAt(4, 0)) << "outside the picture";
}

} // namespace
