/*
 * Checks colour values, class names and regions. Region is tested through probe rectangles, and
 * its two empty-looking states differ: without a handle it intersects everything, while with a
 * handle that holds no boxes it intersects nothing. PixmanRegion is tested against plain reference
 * results worked out in the test, once for walking the parts of a rectangle and once for building
 * from a list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/Rectangle.h"
#include "graphics/Region.h"
#include "platform/PixmanRegion.h"

// A value is laid out as 0xAARRGGBB with alpha at 255. toBgr drops the alpha and swaps red and
// blue, so 0x12, 0x34, 0x56 becomes 0x563412.
TEST(ColorTest, ComponentsMakeOpaqueValues) {
    EXPECT_EQ(Color(255, 255, 255).value, 0xFFFFFFFFu);
    EXPECT_EQ(Color(204, 0, 0).value, 0xFFCC0000u);
    EXPECT_EQ(Color::orange.value, 0xFFFF6600u);
    EXPECT_EQ(Color::red.value, 0xFFCC0000u);
    EXPECT_EQ(Color(0x12, 0x34, 0x56).toBgr(), 0x563412u);
}

// equals has to check the other object's type before its value, and has to accept null.
TEST(ColorTest, EqualsOnlyAnotherColourOfTheSameValue) {
    Color a(1, 2, 3), b(1, 2, 3), c(1, 2, 4);
    EXPECT_TRUE(a.equals(&b));
    EXPECT_FALSE(a.equals(&c));
    // A rectangle whose first field holds the same number is still no colour.
    Rectangle r(static_cast<int>(a.value), 0, 0, 0);
    EXPECT_FALSE(a.equals(&r));
    EXPECT_FALSE(a.equals(nullptr));
}

// Class names are matched as spelled, with "color" in lower case, and a Point also answers to its
// base name "Object".
TEST(GeometryTest, ClassNames) {
    EXPECT_TRUE(Color::black.instanceOf("color"));
    EXPECT_TRUE(Point().instanceOf("Object"));
    EXPECT_FALSE(Point().instanceOf("Dimension"));
    EXPECT_TRUE(Region().instanceOf("Region"));
}

TEST(RegionTest, WithoutHandleIntersectsEverything) {
    Region r;
    Rectangle far(100000, -5000, 1, 1);
    EXPECT_EQ(r.getHandle(), nullptr);
    EXPECT_TRUE(r.intersects(&far));
    // Moving a region that has no handle must not create one, or it would stop intersecting
    // everything.
    r.translate(5, 5);
    EXPECT_EQ(r.getHandle(), nullptr);
    EXPECT_TRUE(r.intersects(&far));
}

// The region covers pixels 0 to 9 both ways. A rectangle starting at 10 misses it, and one at -5
// with size 5 ends at -1 and misses too, while size 6 reaches pixel 0.
TEST(RegionTest, RightAndBottomEdgesAreExclusive) {
    Region r;
    r.add(0, 0, 10, 10);
    struct Case {
        Rectangle rect;
        bool expected;
    } cases[] = {
        {{5, 5, 1, 1}, true},   {{10, 0, 5, 5}, false}, {{0, 10, 5, 5}, false},
        {{9, 9, 1, 1}, true},   {{-5, -5, 5, 5}, false}, {{-5, -5, 6, 6}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.intersects(&c.rect), c.expected) << c.rect.x << "," << c.rect.y << " " << c.rect.width;
}

// Adding a rectangle of width 0 still creates the handle, so the region goes from unlimited to
// empty. Later additions work as usual, and clear drops the handle and makes the region unlimited
// again.
TEST(RegionTest, EmptyRectangleGivesAnEmptyHandleUntilCleared) {
    Region r;
    r.add(3, 3, 0, 5);
    ASSERT_NE(r.getHandle(), nullptr);
    Rectangle probe(0, 0, 100, 100);
    EXPECT_FALSE(r.intersects(&probe));
    r.add(50, 50, 2, 2);
    EXPECT_TRUE(r.intersects(&probe));
    r.clear();
    EXPECT_EQ(r.getHandle(), nullptr);
    Rectangle elsewhere(-100, -100, 1, 1);
    EXPECT_TRUE(r.intersects(&elsewhere));
}

TEST(RegionTest, UnionAndTranslate) {
    Region r;
    r.add(0, 0, 2, 2);
    Rectangle second(10, 10, 2, 2);
    r.add(&second);
    // This probe covers 4 to 7, inside the bounds of the two boxes but in neither, so a test
    // against the bounding box alone would fail here.
    Rectangle between(4, 4, 4, 4);
    EXPECT_FALSE(r.intersects(&between));
    r.translate(5, 5);
    // After the shift the boxes cover 5 to 6 and 15 to 16, so the last probe touches just the
    // final pixel of the second box.
    Rectangle movedFirst(5, 5, 1, 1), oldFirst(0, 0, 2, 2), movedSecond(16, 16, 1, 1);
    EXPECT_TRUE(r.intersects(&movedFirst));
    EXPECT_FALSE(r.intersects(&oldFirst));
    EXPECT_TRUE(r.intersects(&movedSecond));
}

// The parts of a rectangle a region holds, as the paint walks them: what cutting every box
// of the region to the rectangle gives, in the same order, wherever the rectangle lies
// against the bands (above, below, across, in a gap, edge to edge).
TEST(RegionTest, PartsOfARectangleAreItsCutsOfTheBoxesInOrder) {
    using platform::SurfaceRect;
    // Three bands: two boxes with a gap between them at columns 10 to 19, one wide box right
    // below, and a small box after empty rows 20 to 29. The count of 4 confirms that no boxes were
    // merged.
    const platform::PixmanRegion region({{0, 0, 10, 10}, {20, 0, 10, 10}, {0, 10, 40, 10}, {5, 30, 5, 5}});
    ASSERT_EQ(region.rectangleCount(), 4);
    auto same = [](const SurfaceRect& a, const SurfaceRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    int walks = 0;
    for (int y = -6; y <= 40; y += 2)
        for (int x = -6; x <= 44; x += 2)
            for (int size : {0, 1, 4, 13}) {
                // The height is one more than the width, so mixing up the two would show. Size 0
                // gives a rectangle without area, which must yield no parts.
                const SurfaceRect r{x, y, size, size + 1};
                std::vector<SurfaceRect> expected, walked;
                for (const SurfaceRect& box : region.rectangles())
                    if (SurfaceRect part = box.intersect(r); !part.empty()) expected.push_back(part);
                region.forEachPartOf(r, [&](const SurfaceRect& part) { walked.push_back(part); });
                ASSERT_EQ(walked.size(), expected.size()) << x << "," << y << " " << size;
                for (size_t i = 0; i < walked.size(); ++i)
                    ASSERT_TRUE(same(walked[i], expected[i])) << x << "," << y << " " << size << " part " << i;
                walks++;
            }
    // The loops make 24 * 26 * 4 = 2496 walks; this guards against bounds that would leave little
    // or nothing tested.
    EXPECT_GT(walks, 1000);
}

// Built in one pass from a list, a region must hold exactly what uniting the rectangles one
// by one gives: overlapping, touching, repeated, empty and huge rectangles alike.
TEST(RegionTest, BuiltFromAListEqualsUnitingOneByOne) {
    using platform::SurfaceRect;
    // In the last list the right edge is 1 + 0x7FFFFFF0 = 0x7FFFFFF1, which still fits a signed
    // 32-bit int. The zero and negative widths in the second list must add nothing by either
    // route.
    const std::vector<std::vector<SurfaceRect>> lists = {
        {},
        {{0, 0, 0, 5}, {3, 3, -2, 4}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {20, 0, 4, 4}},
        {{0, 0, 4, 4}, {4, 0, 4, 4}, {0, 4, 8, 2}, {0, 0, 4, 4}},
        {{-5, -5, 3, 3}, {100, 100, 1, 1}, {1, 1, 0x7FFFFFF0, 2}},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        platform::PixmanRegion oneByOne;
        for (const SurfaceRect& r : lists[i]) oneByOne.unite(r);
        platform::PixmanRegion built(lists[i]);
        EXPECT_TRUE(built.equals(oneByOne));
        EXPECT_EQ(built.isEmpty(), oneByOne.isEmpty());
    }
}
