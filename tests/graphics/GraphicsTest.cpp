/*
 * Draws into small images and platform surfaces through graphics contexts, then compares pixels,
 * clip bounds and reported damage with values worked out by hand. Most image tests share one
 * fixture, a 10 by 10 image and its context. The origin shifts drawing calls, clipRect and
 * excludeClipRect, but not setClip, and getClipBounds answers in the target's own coordinates. The
 * limited-draw test renders each case twice and compares the results. The window tests put a
 * GraphicsW on a device context over a Surface and read rows and damage back from that surface.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "graphics/CPaintDC.h"
#include "graphics/CTempDC.h"
#include "graphics/Font.h"
#include "graphics/GraphicsI.h"
#include "graphics/GraphicsW.h"
#include "graphics/Image.h"
#include "graphics/Region.h"
#include "runtime/Ref.h"

namespace {

constexpr uint32_t kRed = 0xFFCC0000;

// Each test gets a new pair. The target must be declared before g, because g's initialiser calls
// it.
struct ImageContext : testing::Test {
    lang::Ref<Image> target = lang::make<Image>(10, 10, true);
    lang::Ref<GraphicsI> g = target->getGraphics();

    // The rectangle spans -100 to 899 on both axes, so it covers the image under any origin used
    // here. What turns red is therefore decided by the clip alone.
    void fillEverything(Graphics* graphics) {
        graphics->setColor(&Color::red);
        graphics->fillRect(-100, -100, 1000, 1000);
    }
    int countRed() const {
        int n = 0;
        for (int i = 0; i < 100; ++i) n += target->getPixels()[i] == kRed;
        return n;
    }
    // Takes image coordinates: the context's origin is not added.
    bool isRed(int x, int y) const { return target->getPixels()[y * 10 + x] == kRed; }
};

}  // namespace

TEST_F(ImageContext, ClipRectHonoursTheOriginSetClipDoesNot) {
    g->setOrigin(3, 3);
    g->clipRect(0, 0, 2, 2);
    // With the origin at (3, 3), clipRect(0, 0, 2, 2) leaves image pixels 3 and 4 on both axes.
    Rectangle bounds = g->getClipBounds();
    EXPECT_EQ(bounds.x, 3);
    EXPECT_EQ(bounds.y, 3);
    EXPECT_EQ(bounds.width, 2);
    fillEverything(g.get());
    EXPECT_EQ(countRed(), 4);
    EXPECT_TRUE(isRed(4, 4));

    Region region;
    region.add(0, 0, 2, 2);
    // The origin is still (3, 3), yet the region lands at (0, 0). It also replaces the earlier
    // clip instead of narrowing it.
    g->setClip(&region);
    bounds = g->getClipBounds();
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.width, 2);
    fillEverything(g.get());
    EXPECT_TRUE(isRed(0, 0));
    // The first fill left (3, 3) to (4, 4) red and the second adds (0, 0) to (1, 1), so (2, 2)
    // belongs to neither.
    EXPECT_FALSE(isRed(2, 2));
}

TEST_F(ImageContext, SetClipKeepsItsOwnCopyAndNoHandleRemovesClipping) {
    Region region;
    region.add(1, 1, 2, 2);
    g->setClip(&region);
    region.add(5, 5, 3, 3);  // later changes do not reach the context
    fillEverything(g.get());
    EXPECT_EQ(countRed(), 4);

    Region none;
    // A region with nothing added lifts the clip; it does not clip everything away.
    g->setClip(&none);
    Rectangle bounds = g->getClipBounds();
    EXPECT_EQ(bounds.width, 10);
    EXPECT_EQ(bounds.height, 10);
    lang::Ref<Region> clip = g->getClip();
    ASSERT_NE(clip->getHandle(), nullptr);  // the clip box, as a rectangle
    Rectangle corner(9, 9, 1, 1);
    EXPECT_TRUE(clip->intersects(&corner));
    fillEverything(g.get());
    EXPECT_EQ(countRed(), 100);
}

TEST_F(ImageContext, ExcludeClipRectCutsAHoleAtTheOrigin) {
    g->setOrigin(2, 2);
    g->excludeClipRect(0, 0, 3, 3);
    fillEverything(g.get());
    // The hole covers pixels 2 to 4 on both axes, so 100 - 9 = 91 are painted.
    EXPECT_EQ(countRed(), 91);
    EXPECT_FALSE(isRed(2, 2));
    EXPECT_FALSE(isRed(4, 4));
    EXPECT_TRUE(isRed(5, 5));
    lang::Ref<Region> clip = g->getClip();
    Rectangle hole(3, 3, 1, 1);
    EXPECT_FALSE(clip->intersects(&hole));
}

TEST_F(ImageContext, ContextsOnOneImageStartClean) {
    g->clipRect(0, 0, 1, 1);
    {
        // The inner block releases the copy before the parent draws again.
        lang::Ref<Graphics> copy = g->create();
        EXPECT_EQ(copy->getClipBounds().width, 1);  // starts from its parent's clip
        copy->clipRect(5, 5, 1, 1);                 // now empty
        copy->dispose();
        fillEverything(copy.get());  // disposed: draws nothing
    }
    EXPECT_EQ(countRed(), 0);
    fillEverything(g.get());
    EXPECT_EQ(countRed(), 1);  // the parent's clip is its own again
    g = nullptr;
    // A context asked of the image itself does not inherit the 1 by 1 clip that g had, unlike one
    // made with create().
    lang::Ref<GraphicsI> next = target->getGraphics();
    fillEverything(next.get());
    EXPECT_EQ(countRed(), 100);
}

TEST_F(ImageContext, PixelAccessAddsTheOriginAndStaysInside) {
    g->setOrigin(2, 3);
    g->setPixel(1, 1, 0x12345678);
    // (1, 1) plus the origin (2, 3) is (3, 4), which is index 43.
    EXPECT_EQ(target->getPixels()[4 * 10 + 3], 0x12345678u);
    EXPECT_EQ(g->getPixel(1, 1), 0x12345678u);
    g->setPixel(8, 0, 1);  // x = 10: outside
    // Here x = -1. Without a bounds check, this write and the one above would hit indexes 29 and
    // 40, still inside the buffer but on neighbouring rows, which is why the loop below counts
    // every pixel that was set.
    g->setPixel(-3, 0, 1);
    EXPECT_EQ(g->getPixel(8, 0), 0u);
    EXPECT_EQ(g->getPixel(-3, -4), 0u);
    int set = 0;
    for (int i = 0; i < 100; ++i) set += target->getPixels()[i] != 0;
    EXPECT_EQ(set, 1);
}

TEST_F(ImageContext, DrawImageCopiesOrBlendsByTheAlphaFlag) {
    auto empty = lang::make<Image>(0, 0, true);
    // A picture without pixels is reported as not drawn.
    EXPECT_FALSE(g->drawImage(empty.get(), 0, 0));

    auto sprite = lang::make<Image>(2, 1, true);
    sprite->getPixels()[0] = 0x80FFFFFF;
    sprite->getPixels()[1] = 0x00123456;
    g->setColor(&Color::black);
    g->fillRect(0, 0, 10, 10);
    EXPECT_TRUE(g->drawImage(sprite.get(), 1, 1));  // plain copy, alpha byte and all
    EXPECT_EQ(g->getPixel(1, 1), 0x80FFFFFFu);
    EXPECT_EQ(g->getPixel(2, 1), 0x00123456u);

    sprite->setAlpha(true);
    // Moves the second draw to row 3, which the first draw left black.
    g->setOrigin(0, 2);
    EXPECT_TRUE(g->drawImage(sprite.get(), 1, 1));
    // White at alpha 0x80 over black gives 0x80 in each channel, so the colour is not
    // premultiplied. The next pixel has alpha 0 and leaves the black as it was, whatever its
    // colour bits.
    EXPECT_EQ(target->getPixels()[3 * 10 + 1], 0xFF808080u);
    EXPECT_EQ(target->getPixels()[3 * 10 + 2], 0xFF000000u);
}

TEST_F(ImageContext, AlphaDrawStaysInsideAClipOfSeveralRectangles) {
    auto sprite = lang::make<Image>(10, 1, true);
    std::fill_n(sprite->getPixels(), 10, 0xFF00FF00u);
    sprite->setAlpha(true);
    Region region;
    region.add(0, 0, 2, 1);
    // The two boxes together span the whole row, so a draw that honoured only the clip's bounds
    // would also paint columns 2 to 7.
    region.add(8, 0, 2, 1);
    g->setClip(&region);
    g->drawImage(sprite.get(), 0, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(target->getPixels()[x] == 0xFF00FF00u, x < 2 || x >= 8) << x;
}

// A draw limited to a rectangle must touch exactly the pixels that a copy of the context,
// clipped to that rectangle, would: blended or copied, with an origin, through a clip of
// several rectangles, and with limits that hang over the picture, the target or both.
TEST(LimitedDraw, DrawsWhatAClippedCopyDraws) {
    struct Case {
        const char* name;
        bool alpha;
        int originX, originY;
        // Counted from the origin, as the arguments of clipRect are.
        Rectangle limit;
    };
    const Case cases[] = {
        {"blended inside", true, 0, 0, Rectangle(3, 2, 4, 3)},
        {"blended with an origin", true, 2, 1, Rectangle(1, 1, 5, 5)},
        {"blended over the edges", true, -1, 0, Rectangle(-5, -5, 30, 8)},
        {"blended, limit misses", true, 0, 0, Rectangle(20, 20, 4, 4)},
        {"blended, empty limit", true, 0, 0, Rectangle(3, 3, 0, 5)},
        {"copied with an origin", false, 1, 2, Rectangle(2, 0, 3, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = lang::make<Image>(7, 6, true);
        // The shift drops all but the low byte of i * 37. As 37 is odd, the 42 pixels get 42
        // different alphas, starting at 0.
        for (int i = 0; i < 7 * 6; ++i) sprite->getPixels()[i] = (uint32_t(i * 37) << 24) | 0x00336699u;
        sprite->setAlpha(c.alpha);
        Region region;
        region.add(0, 0, 4, 10);
        region.add(6, 3, 4, 4);
        // Each call draws one way only, on a fresh target, and returns a copy of the pixels
        // because the target goes with the call.
        auto drawBoth = [&](bool limited) {
            auto target = lang::make<Image>(10, 10, true);
            // The largest value, 99 * 2531 = 250569, stays below the alpha byte. Every background
            // pixel is opaque and different, so a misplaced draw shows.
            for (int i = 0; i < 100; ++i) target->getPixels()[i] = 0xFF000000u | uint32_t(i * 2531);
            lang::Ref<GraphicsI> g = target->getGraphics();
            g->setClip(&region);
            g->setOrigin(c.originX, c.originY);
            if (limited) {
                g->drawImageIn(sprite.get(), 1, 1, c.limit);
            } else {
                lang::Ref<Graphics> copy = g->create();
                copy->clipRect(c.limit.x, c.limit.y, c.limit.width, c.limit.height);
                copy->drawImage(sprite.get(), 1, 1);
                copy->dispose();
            }
            g->dispose();
            return std::vector<uint32_t>(target->getPixels(), target->getPixels() + 100);
        };
        EXPECT_EQ(drawBoth(true), drawBoth(false));
    }
}

TEST_F(ImageContext, HelperIsMadeOnceAndSharedWithCopies) {
    FancyHelper* h = g->getHelper();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g->getHelper(), h);
    lang::Ref<Graphics> copy = g->create();
    // The helper was made before the copy, and the copy hands out the same pointer.
    EXPECT_EQ(copy->getHelper(), h);
    EXPECT_TRUE(copy->instanceOf("GraphicsI"));
    // Class names match regardless of case, and a GraphicsI also answers to GraphicsW.
    EXPECT_TRUE(copy->instanceOf("graphicsw"));
    EXPECT_TRUE(copy->instanceOf("Graphics"));
}

TEST_F(ImageContext, CurvesFollowTheirControlPoints) {
    g->setColor(&Color::white);
    g->fillRect(0, 0, 10, 10);
    const int line[] = {0, 0, 9, 0};
    g->drawCurve(line, 2, 0, 1, 1);  // moved down one row
    // The curve comes out black although the current colour is white, and its last point, x = 9,
    // is left unpainted.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(g->getPixel(x, 1), x < 9 ? 0xFF000000u : 0xFFFFFFFFu) << x;
    EXPECT_EQ(g->getPixel(0, 0), 0xFFFFFFFFu);

    const int corner[] = {0, 0, 4, 0, 4, 4};
    g->setOrigin(5, 5);
    g->fillCurve(corner, 3, 1);
    // A quadratic Bezier over these points has its middle at (3, 1), which the origin moves to (8,
    // 6).
    EXPECT_EQ(target->getPixels()[6 * 10 + 8], 0xFF000000u);  // inside the bulge
    EXPECT_EQ(target->getPixels()[8 * 10 + 6], 0xFFFFFFFFu);  // outside it, below the chord
}

TEST(WindowContextTest, DrawsIntoItsAreaAndReportsDamage) {
    static std::atomic<int> wakes{0};
    auto buffer = platform::Surface::create(40, 30);
    buffer->setTrackDamage(true);
    buffer->setDamageListener([] { ++wakes; });
    lang::Ref<CDC> dc = lang::adopt<CDC>(new CPaintDC(buffer, {10, 5, 20, 10}));
    auto g = lang::adopt(new GraphicsW(dc.get()));
    EXPECT_EQ(g->getClipBounds().width, 20);
    EXPECT_EQ(g->getHelper(), nullptr);
    EXPECT_EQ(g->getPixel(0, 0), 0u);
    g->setColor(&Color::blue);
    // In the buffer this spans x 5 to 12 and y 0 to 7. The window's area starts at (10, 5), so a 3
    // by 3 square remains.
    g->fillRect(-5, -5, 8, 8);
    EXPECT_EQ(buffer->row(5)[10], 0xFF0000FFu);
    EXPECT_EQ(buffer->row(7)[12], 0xFF0000FFu);
    EXPECT_EQ(buffer->row(8)[13], 0u);
    EXPECT_EQ(buffer->row(4)[9], 0u);  // outside the window's area
    EXPECT_EQ(wakes.load(), 1);

    platform::PixmanRegion damage;
    ASSERT_TRUE(buffer->takeDamage(damage));
    platform::SurfaceRect box = damage.extents();
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 5);
    EXPECT_EQ(box.width, 3);
    // Taking the damage also clears it.
    EXPECT_FALSE(buffer->takeDamage(damage));

    auto picture = lang::make<Image>(3, 2, true);
    std::fill_n(picture->getPixels(), 6, 0x11223344u);
    picture->setAlpha(true);  // window contexts copy whatever the flag
    // (18, 9) is buffer pixel (28, 14). The area ends at x = 29 and y = 14, so two pixels of the
    // top row land.
    EXPECT_TRUE(g->drawImage(picture.get(), 18, 9));
    EXPECT_EQ(buffer->row(14)[28], 0x11223344u);
    EXPECT_EQ(buffer->row(14)[29], 0x11223344u);
    EXPECT_EQ(buffer->row(15)[28], 0u);  // below the area
    ASSERT_TRUE(buffer->takeDamage(damage));
    EXPECT_EQ(damage.extents().width, 2);
}

// One drawing call through a clip of two boxes reports exactly those two boxes, once.
TEST(WindowContextTest, DamageOfADrawIsWhatItTouchedAndNoMore) {
    static std::atomic<int> wakes{0};
    auto buffer = platform::Surface::create(40, 30);
    buffer->setTrackDamage(true);
    buffer->setDamageListener([] { ++wakes; });
    lang::Ref<CDC> dc = lang::adopt<CDC>(new CPaintDC(buffer, {0, 0, 40, 30}));
    auto g = lang::adopt(new GraphicsW(dc.get()));
    Region clip;
    clip.add(0, 0, 5, 5);
    clip.add(20, 20, 5, 5);
    g->setClip(&clip);
    g->setColor(&Color::blue);
    g->fillRect(2, 2, 30, 30);
    EXPECT_EQ(wakes.load(), 1);
    platform::PixmanRegion damage;
    ASSERT_TRUE(buffer->takeDamage(damage));
    // The fill starts at (2, 2), which cuts the first box to 3 by 3 and covers the second whole.
    // Comparing regions, not extents, proves that the gap is not reported.
    platform::PixmanRegion expected({{2, 2, 3, 3}, {20, 20, 5, 5}});
    EXPECT_TRUE(damage.equals(expected));
    // The rectangle lies inside the clip's bounding box, so testing against that box alone would
    // wrongly report damage.
    g->fillRect(10, 10, 2, 2);  // meets no box of the clip: no damage, no wake
    EXPECT_FALSE(buffer->takeDamage(damage));
    EXPECT_EQ(wakes.load(), 1);
}

TEST(WindowContextTest, TemporaryHolderLeavesTheContextToItsOwner) {
    auto buffer = platform::Surface::create(8, 8);
    // This context lives on the stack, so the holder may only borrow it and must not delete it.
    platform::SurfaceContext owned(buffer);
    owned.setClip(nullptr);
    {
        auto holder = lang::adopt<CDC>(new CTempDC(&owned));
        EXPECT_TRUE(holder->instanceOf("CTempDC"));
        auto g = lang::adopt(new GraphicsW(holder.get()));
        g->clipRect(0, 0, 2, 2);
        g->setColor(&Color::green);
        g->fillRect(0, 0, 8, 8);
    }
    // Still alive, and its clip is as it was before the context was made.
    EXPECT_EQ(owned.clipBox().width, 8);
    EXPECT_EQ(buffer->row(1)[1], 0xFF00FF00u);
    EXPECT_EQ(buffer->row(2)[2], 0u);
}
