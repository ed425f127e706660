#include "window/MyFrame.h"

#include <gtest/gtest.h>

TEST(LoadingScreenTest, TheLoadingSignPulsesOverTwelveTicks)
{
    struct Case {
        int ticks;
        int opacity;
    };
    const Case cases[] = {{0, 0}, {12, 0}, {24, 0}, {6, 127}, {18, 127}, {2, 63}, {10, 64}, {3, 90}, {13, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(MyFrame::loadingOpacity(c.ticks), c.opacity) << "tick " << c.ticks;
}
