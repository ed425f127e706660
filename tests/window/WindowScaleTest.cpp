#include "platform/WindowScale.h"

#include <gtest/gtest.h>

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
