/*
 * Checks that a panel of sprites keeps its children in order, moves them in its own coordinates,
 * and reports and paints them only within its bounds. The tests step a panel, look at the dirty
 * region and the changed rectangle it fills in, then paint it and compare the pixels with a
 * picture built by hand. One test goes through a canvas, to see the region limit a real repaint.
 * The step has to come before the paint, as the update is what works out the areas.
 */
#include <gtest/gtest.h>

#include "Picture.h"
#include "engine/AnimateSprite.h"
#include "engine/FancyContainer.h"
#include "engine/GameCanvas.h"
#include "graphics/Color.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/Region.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFCC0000;
constexpr uint32_t kGreen = 0xFF00FF00;

lang::Ref<Sprite> redSquare(int x, int y)
{
    auto s = lang::make<Sprite>();
    s->setImage(solidImage(10, 10, kRed).get());
    s->setLocation(x, y);
    return s;
}

// A panel placed at (px, py) with a blue background.
lang::Ref<FancyContainer> bluePanel(int px, int py, int w, int h)
{
    auto panel = lang::make<FancyContainer>(w, h);
    panel->setBackground(Color(kBlue));
    panel->setLocation(px, py);
    return panel;
}

bool step(SpriteBase& sprite, Region& dirty, Rectangle& changed, int frame = 0)
{
    // The rectangle starts empty on each call, but the region keeps what earlier steps added; a
    // test that wants only new reports clears it first.
    changed = Rectangle();
    return sprite.update(frame, &changed, &dirty);
}

TEST(FancyContainer, AddingTwiceKeepsOneEntryAtTheEnd)
{
    auto panel = bluePanel(0, 0, 50, 50);
    auto a = redSquare(0, 0);
    auto b = redSquare(20, 0);
    EXPECT_TRUE(panel->add(a.get()));
    EXPECT_TRUE(panel->add(b.get()));
    // Adding a child again moves it to the end, so the order becomes b, a and the count stays 2.
    EXPECT_TRUE(panel->add(a.get()));
    ASSERT_EQ(panel->getChildCount(), 2);
    EXPECT_EQ(panel->getChild(0), b.get());
    EXPECT_EQ(panel->getChild(1), a.get());
    EXPECT_FALSE(panel->add(nullptr));
}

TEST(FancyContainer, ChildrenDrawAndReportInCanvasCoordinates)
{
    auto panel = bluePanel(100, 50, 40, 30);
    Region dirty;
    Rectangle changed;
    step(*panel, dirty, changed);
    // Drops the panel's own first report, so what is found in the region below comes from the
    // second step.
    dirty.clear();
    auto child = redSquare(10, 10);
    panel->add(child.get());
    EXPECT_TRUE(step(*panel, dirty, changed));
    // The child's (10, 10) plus the panel's (100, 50) gives (110, 60); the other point lies one
    // pixel left of the panel.
    Rectangle at(110, 60, 1, 1), outside(99, 50, 1, 1);
    EXPECT_TRUE(dirty.intersects(&at));
    EXPECT_FALSE(dirty.intersects(&outside));
    EXPECT_EQ(changed.x, 100) << "the whole panel, never painted yet";
    EXPECT_EQ(changed.width, 40);

    auto target = solidImage(200, 100, kBlack);
    panel->paint(target->getGraphics().get());
    Picture expected(200, 100, kBlack);
    expected.fill(100, 50, 40, 30, kBlue);
    expected.fill(110, 60, 10, 10, kRed);
    EXPECT_EQ(expected.differences(*target), 0);
}

// The canvas repaints a child's move only where the panel is, and paints nothing else.
TEST(FancyContainer, ChildMovingPartlyOutsideRepaintsOnlyInsideThePanel)
{
    auto canvas = lang::make<GameCanvas>();
    canvas->createBackBuffer(60, 40);
    auto panel = bluePanel(10, 10, 20, 20);
    auto child = redSquare(5, 5);
    panel->add(child.get());
    canvas->setSpriteCount(1);
    canvas->setSprite(0, panel.get());
    canvas->updateSprites();
    canvas->paintSprites();

    lang::Ref<Image> back = canvas->getBackBuffer();
    fillImage(*back, 0, 0, 60, 40, kGreen);
    child->setLocation(15, 5);
    canvas->updateSprites();
    canvas->paintSprites();

    Picture expected(60, 40, kGreen);
    // On the canvas the child goes from x 15 to 24 over to x 25 to 34, but the panel ends at x 29.
    // The repaint therefore covers x 15 to 29, 15 columns, and 5 columns of the child are left to
    // see.
    expected.fill(15, 15, 15, 10, kBlue);
    expected.fill(25, 15, 5, 10, kRed);
    EXPECT_EQ(expected.differences(*back), 0);
}

TEST(FancyContainer, HiddenPanelStepsItsChildrenButDrawsNothing)
{
    auto panel = bluePanel(0, 0, 50, 50);
    auto child = lang::make<AnimateSprite>(solidImage(10, 10, kRed).get(), 1, 1);
    panel->add(child.get());
    panel->setVisible(false);
    child->moveTo(20, 0, 2);
    Region dirty;
    Rectangle changed;
    // Two steps of 10 pixels bring the child to 20; if a hidden panel skipped its children it
    // would still be at 0.
    step(*panel, dirty, changed);
    step(*panel, dirty, changed);
    EXPECT_EQ(child->getX(), 20);

    auto target = solidImage(50, 50, kBlack);
    panel->paint(target->getGraphics().get());
    EXPECT_EQ(Picture(50, 50, kBlack).differences(*target), 0);
}

TEST(FancyContainer, ColourFactorsGoToTheChildrenOnly)
{
    auto panel = bluePanel(0, 0, 30, 30);
    auto child = redSquare(0, 0);
    panel->add(child.get());
    // The first factor is the opacity. It reaches the child as 0, while the panel's own background
    // keeps its full colour.
    panel->setColorFactors(0, 128, 128, 128);
    EXPECT_EQ(child->getOpacity(), 0);

    Region dirty;
    Rectangle changed;
    step(*panel, dirty, changed);
    auto target = solidImage(30, 30, kBlack);
    panel->paint(target->getGraphics().get());
    EXPECT_EQ(Picture(30, 30, kBlue).differences(*target), 0) << "background unchanged, child invisible";
}

TEST(FancyContainer, AfterRemoveAllTheWholePanelIsPaintedAgain)
{
    auto panel = bluePanel(5, 5, 20, 20);
    panel->add(redSquare(0, 0).get());
    Region dirty;
    Rectangle changed;
    step(*panel, dirty, changed);
    auto target = solidImage(30, 30, kBlack);
    panel->paint(target->getGraphics().get());

    panel->removeAll();
    EXPECT_EQ(panel->getChildCount(), 0);
    dirty.clear();
    // The removed child covered 10 x 10 pixels, yet the report is the full 20 x 20 panel; without
    // it the old red would stay on the target.
    EXPECT_TRUE(step(*panel, dirty, changed));
    EXPECT_EQ(changed.width, 20);
    EXPECT_EQ(changed.height, 20);
    panel->paint(target->getGraphics().get());
    Picture expected(30, 30, kBlack);
    expected.fill(5, 5, 20, 20, kBlue);
    EXPECT_EQ(expected.differences(*target), 0);
}

TEST(FancyContainer, NestedPanelsClipToTheInnerPanel)
{
    auto outer = bluePanel(10, 10, 40, 40);
    auto inner = lang::make<FancyContainer>(10, 10);
    inner->setLocation(5, 5);
    auto child = redSquare(0, 0);
    inner->add(child.get());
    outer->add(inner.get());
    Region dirty;
    Rectangle changed;
    step(*outer, dirty, changed);

    child->setLocation(5, 0);
    dirty.clear();
    EXPECT_TRUE(step(*outer, dirty, changed));
    // The inner panel covers x 15 to 24 and the moved child x 20 to 29, so column 24 must be
    // reported and column 25 must not.
    Rectangle beyondInner(25, 15, 1, 1), inside(24, 15, 1, 1);
    EXPECT_TRUE(dirty.intersects(&inside));
    EXPECT_FALSE(dirty.intersects(&beyondInner));

    auto target = solidImage(60, 60, kBlack);
    outer->paint(target->getGraphics().get());
    Picture expected(60, 60, kBlack);
    expected.fill(10, 10, 40, 40, kBlue);
    // The inner panel was given no background, so the outer blue shows through beside the child,
    // at x 15 to 19.
    expected.fill(20, 15, 5, 10, kRed);
    EXPECT_EQ(expected.differences(*target), 0) << "drawn where it was reported";
}

} // namespace
