/*
 * Exercises a WindowTree built without a display: which window takes the mouse or keys, what
 * removal clears, and the order of painting. The fixture makes one small set of overlapping and
 * nested windows for each test, and the tests refer to them by id. Bounds are relative to the
 * parent, so many expected values are sums or differences of those in SetUp. An id of 0 stands for
 * no window, both as a parent and in what the tree returns.
 */
#include "platform/WindowTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::Message;
using platform::MessageId;
using platform::Window;
using platform::WindowId;
using platform::WindowTree;

namespace {

// Gives "x,y WxH", so that a rectangle is compared in one check and a failure shows all four
// numbers.
std::string text(const platform::SurfaceRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Two top-level windows, no display. In the first: a child `a` with a child of
// its own `b`, then `c` overlapping the right of `a` (made later, so on top),
// then a hidden child `hidden` in the top-left corner.
class WindowTreeTest : public ::testing::Test {
protected:
    // With parent-relative bounds, b's corner lies at 110,60 in top. In top's coordinates a covers
    // x 100 to 299 and c covers x 250 to 349, so they share the columns 250 to 299. Changing a
    // number here changes the expected values in the tests below.
    void SetUp() override
    {
        top = add(0, {0, 0, 640, 480});
        a = add(top, {100, 50, 200, 100});
        b = add(a, {10, 10, 50, 50});
        c = add(top, {250, 60, 100, 100});
        hidden = add(top, {0, 0, 50, 50}, false);
        other = add(0, {0, 0, 320, 240});
    }

    // The id is read before the window is made because the window carries its own id. The tree
    // then takes ownership through the unique_ptr, so tests keep ids and look windows up again.
    WindowId add(WindowId parent, const platform::SurfaceRect& bounds, bool visible = true)
    {
        WindowId id = tree.nextId();
        auto w = std::make_unique<Window>(id, parent, nullptr, bounds);
        w->visible = visible;
        EXPECT_TRUE(tree.add(std::move(w)));
        return id;
    }

    // Only for ids still in the tree: find gives null for a removed window, and this dereferences
    // it unchecked.
    Window& window(WindowId id) { return *tree.find(id); }

    WindowTree tree;
    WindowId top = 0, a = 0, b = 0, c = 0, hidden = 0, other = 0;
};

TEST_F(WindowTreeTest, TheDeepestVisibleWindowUnderAPointGetsItInItsOwnCoordinates)
{
    struct Case {
        const char* what;
        int x, y;
        WindowId expected;
        int localX, localY;
    };
    // The points sit on edges where an off-by-one would show. The right edge is exclusive: a
    // starts at 100 and is 200 wide, so 299 is inside and 300 falls to top. For the grandchild,
    // 115,65 less a's 100,50 is 15,15, and less b's 10,10 is 5,5.
    const Case cases[] = {
        {"a grandchild, through its parent", 115, 65, b, 5, 5},
        {"a child's top-left pixel", 100, 50, a, 0, 0},
        {"a child's last column", 299, 55, a, 199, 5},
        {"just right of a child", 300, 55, top, 300, 55},
        {"just right of a grandchild", 160, 110, a, 60, 60},
        {"where a later child overlaps an earlier one", 260, 100, c, 10, 40},
        {"over a hidden child", 5, 5, top, 5, 5},
    };
    for (const Case& k : cases) {
        // Copies, because hit rewrites the point into the found window's coordinates.
        int x = k.x, y = k.y;
        EXPECT_EQ(tree.hit(window(top), x, y), k.expected) << k.what;
        EXPECT_EQ(x, k.localX) << k.what;
        EXPECT_EQ(y, k.localY) << k.what;
    }
}

TEST_F(WindowTreeTest, TheCaptureTakesTheMouseWhereverThePointerIsButOnlyInItsOwnTopLevelWindow)
{
    // setCapture returns the window that loses the capture, or 0 when none does.
    EXPECT_EQ(tree.setCapture(b), 0u);
    // Far outside b, so only the capture can send the point there. The local result is 500 - 100 -
    // 10 = 390 and 400 - 50 - 10 = 340.
    int x = 500, y = 400;
    EXPECT_EQ(tree.mouseTarget(window(top), x, y), b);
    EXPECT_EQ(x, 390) << "offset by the grandchild's and its parent's places";
    EXPECT_EQ(y, 340);
    // Set afresh, since the call above turned x and y into b's coordinates.
    x = 5, y = 5;
    EXPECT_EQ(tree.mouseTarget(window(other), x, y), 0u) << "another top-level window's mouse is dropped";
    EXPECT_TRUE(tree.captures(window(top)));
    EXPECT_FALSE(tree.captures(window(other)));

    EXPECT_EQ(tree.setCapture(b), 0u) << "keeping the capture loses nothing";
    EXPECT_EQ(tree.setCapture(a), b) << "the window that had it is to be told";
    EXPECT_EQ(tree.releaseCapture(), a);
    x = 115, y = 65;
    EXPECT_EQ(tree.mouseTarget(window(top), x, y), b) << "released: the window under the pointer again";
}

TEST_F(WindowTreeTest, KeysGoToTheFocusOnlyInItsOwnTopLevelWindow)
{
    EXPECT_EQ(tree.keyTarget(window(top)), top) << "no focus: the top-level window";
    EXPECT_EQ(tree.setFocus(b), 0u);
    EXPECT_EQ(tree.keyTarget(window(top)), b);
    EXPECT_EQ(tree.keyTarget(window(other)), other);
    // A result of 0 also means that nothing had the focus before, so the next check is needed to
    // show that the refused call changed nothing.
    EXPECT_EQ(tree.setFocus(9999), 0u) << "no such window";
    EXPECT_EQ(tree.focus(), b) << "and the focus stays";
    EXPECT_EQ(tree.setFocus(a), b);
}

TEST_F(WindowTreeTest, ARemovedWindowIsOutOfHitsFocusAndCaptureAndItsParentPaintsWhereItWas)
{
    tree.setFocus(b);
    tree.setCapture(b);
    // remove hands the window back to the caller, which is why its id can still be read after the
    // tree has forgotten it.
    std::unique_ptr<Window> gone = tree.remove(b);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->id, b);
    EXPECT_EQ(tree.find(b), nullptr);
    EXPECT_EQ(tree.focus(), 0u);
    EXPECT_EQ(tree.capture(), 0u);
    int x = 115, y = 65;
    EXPECT_EQ(tree.hit(window(top), x, y), a);
    // The area is b's old bounds, already in a's coordinates, and it is marked for erasing because
    // b's pixels are still there.
    EXPECT_EQ(text(window(a).invalid), "10,10 50x50");
    EXPECT_TRUE(window(a).eraseInvalid);
    EXPECT_EQ(tree.remove(b), nullptr) << "gone already";

    // A refused add must not use up an id, so the next one is compared before and after.
    WindowId before = tree.nextId();
    EXPECT_FALSE(tree.add(std::make_unique<Window>(before, b, nullptr, platform::SurfaceRect{0, 0, 5, 5})))
        << "a child of a window that is gone";
    EXPECT_EQ(tree.nextId(), before);
}

TEST_F(WindowTreeTest, ParentsPaintFirstAndTheirVisibleChildrenPaintAgainWhatTheyCovered)
{
    // Left pending on purpose: the final nextPaint must pass over it rather than report it.
    window(hidden).invalidate({0, 0, 10, 10}, false);
    // The area covers x 90 to 139 and y 40 to 89 in top. It reaches 40 pixels into a, which starts
    // at 100,50, and 30 pixels into b, which starts 10,10 further in.
    window(top).invalidate({90, 40, 50, 50}, true);
    struct Paint {
        WindowId window;
        std::string area;
    };
    // a's top-left corner lies under the area, and b's corner under that; c is clear of it.
    const Paint expected[] = {{top, "90,40 50x50"}, {a, "0,0 40x40"}, {b, "0,0 30x30"}};
    for (const Paint& p : expected) {
        Message m;
        // Each call must also use up the area it reports, otherwise the same window would come
        // back in the next round.
        ASSERT_TRUE(tree.nextPaint(m));
        EXPECT_EQ(m.id, MessageId::Paint);
        EXPECT_EQ(m.window, p.window);
        EXPECT_EQ(text({m.x, m.y, m.width, m.height}), p.area) << "window " << p.window;
        EXPECT_TRUE(m.erase) << "the parent's erase carries to what its children paint again";
    }
    Message m;
    EXPECT_FALSE(tree.nextPaint(m)) << "a hidden window does not paint";
}

} // namespace
