#include "platform/WindowScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using platform::ScaleMode;
using platform::WindowScale;

TEST(WindowScaleTest, PicturePlacement)
{
    struct Case {
        int outW, outH;
        int x, y, w, h;
    };
    const Case cases[] = {
        {640, 480, 0, 0, 640, 480},     {1280, 960, 0, 0, 1280, 960},   {1920, 1080, 320, 60, 1280, 960},
        {1000, 800, 180, 160, 640, 480}, {320, 480, 0, 120, 320, 240},
    };
    for (const Case& c : cases) {
        WindowScale s(640, 480);
        s.place(c.outW, c.outH);
        EXPECT_EQ(s.pictureX(), c.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.pictureY(), c.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.pictureWidth(), c.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.pictureHeight(), c.h) << c.outW << "x" << c.outH;
    }
}

TEST(WindowScaleTest, LargestWholeFit)
{
    WindowScale s(640, 480);
    EXPECT_EQ(s.largestFit(1920, 1050), 2);
    EXPECT_EQ(s.largestFit(2560, 1440), 3);
    EXPECT_EQ(s.largestFit(800, 600), 1);
    EXPECT_EQ(s.largestFit(600, 400), 1) << "never below one";
}

TEST(WindowScaleTest, PointerPositionsMapToClientPixelsAndBack)
{
    WindowScale s(640, 480);
    s.place(1920, 1080); // scale 2, picture at (320, 60)
    struct Case {
        int wx, wy, cx, cy;
    };
    const Case cases[] = {
        {320, 60, 0, 0}, {321, 61, 0, 0}, {322, 62, 1, 1}, {1599, 1019, 639, 479},
        {319, 59, -1, -1}, {0, 0, -160, -30}, {1900, 1070, 790, 505},
    };
    for (const Case& c : cases) {
        int cx, cy;
        s.toClient(c.wx, c.wy, cx, cy);
        EXPECT_EQ(cx, c.cx) << c.wx;
        EXPECT_EQ(cy, c.cy) << c.wy;
        int wx, wy, bx, by;
        s.toWindow(cx, cy, wx, wy);
        s.toClient(wx, wy, bx, by);
        EXPECT_EQ(bx, cx) << "round trip of " << c.wx;
        EXPECT_EQ(by, cy) << "round trip of " << c.wy;
    }
}

TEST(WindowScaleTest, OnADesktopThatScalesWindowsPointsMapThroughTheWindowsOwnPixels)
{
    // A window of 960 x 540 points at scale 2: 1920 x 1080 pixels, the picture
    // twice the buffer at (320, 60) of them, each buffer pixel one point.
    WindowScale s(640, 480);
    s.place(1920, 1080);
    s.setWindowSize(960, 540);
    struct Case {
        int wx, wy, cx, cy;
    };
    const Case cases[] = {
        {160, 30, 0, 0}, {161, 31, 1, 1}, {799, 509, 639, 479}, {159, 29, -1, -1}, {800, 510, 640, 480},
    };
    for (const Case& c : cases) {
        int cx, cy;
        s.toClient(c.wx, c.wy, cx, cy);
        EXPECT_EQ(cx, c.cx) << c.wx;
        EXPECT_EQ(cy, c.cy) << c.wy;
        int wx, wy;
        s.toWindow(cx, cy, wx, wy);
        EXPECT_EQ(wx, c.wx) << "back from " << cx;
        EXPECT_EQ(wy, c.wy) << "back from " << cy;
    }
    // At scale 1.5, filled: every buffer pixel's point leads back to that pixel.
    s.setMode(ScaleMode::Fill);
    s.place(1440, 810);
    for (int c = 0; c < 640; ++c) {
        int wx, wy, bx, by;
        s.toWindow(c, c * 3 / 4, wx, wy);
        s.toClient(wx, wy, bx, by);
        EXPECT_EQ(bx, c) << "round trip of " << c;
        EXPECT_EQ(by, c * 3 / 4) << "round trip of " << c;
    }
}

TEST(WindowScaleTest, FillIsTheDefaultWhereWholeFactorsWasteMoreThanAFifthOfTheHeight)
{
    struct Case {
        int width, height;
        ScaleMode mode;
    };
    const Case cases[] = {
        {1366, 768, ScaleMode::Fill},  // 480 of 768 used
        {1920, 1080, ScaleMode::Sharp}, // 960 of 1080
        {2560, 1440, ScaleMode::Sharp}, // all of it
        {1600, 1200, ScaleMode::Sharp}, // exactly a fifth left: not more
        {1600, 900, ScaleMode::Fill},
        {1280, 1024, ScaleMode::Sharp},
        {3840, 2160, ScaleMode::Sharp},
        {1280, 800, ScaleMode::Fill},
    };
    WindowScale s(640, 480);
    for (const Case& c : cases)
        EXPECT_EQ(s.defaultMode(c.width, c.height), c.mode) << c.width << " x " << c.height;
}

TEST(WindowScaleTest, AWindowInFillFirstOpensAsLargeAsTheWorkAreaHoldsWithItsFrame)
{
    struct Case {
        int areaW, areaH, width, height;
    };
    const Case cases[] = {
        {1366, 768, 968, 726},   // the whole factor would be 640 x 480
        {1366, 740, 932, 699},   // the same laptop with a panel
        {1920, 1080, 1384, 1038},
        {1920, 1040, 1332, 999},
        {2560, 1440, 1864, 1398},
        {800, 600, 744, 558},
        {3840, 2160, 2824, 2118},
        {1080, 1920, 1064, 798}, // a screen turned upright: the width decides
        {600, 400, 480, 360},    // smaller than the picture: scaled down to fit
        {100, 50, 160, 120},     // never below the least a window may be
    };
    WindowScale s(640, 480);
    for (const Case& c : cases) {
        int width = 0, height = 0;
        s.firstFillSize(c.areaW, c.areaH, width, height);
        EXPECT_EQ(width, c.width) << c.areaW << " x " << c.areaH;
        EXPECT_EQ(height, c.height) << c.areaW << " x " << c.areaH;
        EXPECT_EQ(width * 3, height * 4) << "the picture's own shape, without bars";
    }
}

TEST(WindowScaleTest, FillTakesTheLargestPictureOfTheSameShape)
{
    struct Case {
        int outW, outH;
        int x, y, w, h, whole;
    };
    const Case cases[] = {
        {1366, 768, 171, 0, 1024, 768, 1}, {1920, 1080, 240, 0, 1440, 1080, 2},
        {2560, 1440, 320, 0, 1920, 1440, 3}, {1000, 1000, 0, 125, 1000, 750, 1},
        {1280, 960, 0, 0, 1280, 960, 2},    {320, 480, 0, 120, 320, 240, 1},
    };
    for (const Case& c : cases) {
        WindowScale s(640, 480);
        s.setMode(ScaleMode::Fill);
        s.place(c.outW, c.outH);
        EXPECT_EQ(s.pictureX(), c.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.pictureY(), c.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.pictureWidth(), c.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.pictureHeight(), c.h) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.wholeFactor(), c.whole) << c.outW << "x" << c.outH;
        EXPECT_EQ(s.smooth(), c.w != 640 * c.whole) << c.outW << "x" << c.outH;
    }
}

// At factors that are not whole, every window pixel of the picture belongs to
// one client pixel, each client pixel gets a run of them of the same width give
// or take one, and the pixel a client position is shown at maps back to it: a
// click on a one-pixel edge lands on that pixel.
TEST(WindowScaleTest, FillMapsEveryWindowPixelToOneClientPixelAndBack)
{
    for (auto [w, h] : {std::pair{1366, 768}, std::pair{1000, 700}, std::pair{900, 1000}, std::pair{700, 600}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        WindowScale s(640, 480);
        s.setMode(ScaleMode::Fill);
        s.place(w, h);
        std::vector<int> runs(640, 0);
        int last = -1;
        for (int x = s.pictureX(); x < s.pictureX() + s.pictureWidth(); ++x) {
            int cx = 0, cy = 0;
            s.toClient(x, s.pictureY(), cx, cy);
            ASSERT_TRUE(cx >= 0 && cx < 640) << x;
            ASSERT_TRUE(cx == last || cx == last + 1 || (last < 0 && cx >= 0)) << "columns in order at " << x;
            ++runs[std::size_t(cx)];
            last = cx;
        }
        auto [fewest, most] = std::minmax_element(runs.begin(), runs.end());
        EXPECT_LE(*most - *fewest, 1);
        int cx = 0, cy = 0;
        s.toClient(s.pictureX() - 1, s.pictureY() - 1, cx, cy);
        EXPECT_TRUE(cx < 0 && cy < 0) << "just outside the picture is outside the buffer";
        for (int c = 0; c < 480; ++c) {
            int wx = 0, wy = 0, bx = 0, by = 0;
            s.toWindow(c, c, wx, wy);
            s.toClient(wx, wy, bx, by);
            EXPECT_EQ(bx, c);
            EXPECT_EQ(by, c);
        }
    }
}
