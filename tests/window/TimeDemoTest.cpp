#include "window/TimeDemo.h"

#include <gtest/gtest.h>

TEST(TimeDemoTest, ReportsAverageMedianTailAndWorst)
{
    // 100 frames: 98 of 1 ms, one of 3 ms, one of 50 ms, in any order.
    std::vector<double> micros(98, 1000.0);
    micros.insert(micros.begin() + 10, 50000.0);
    micros.push_back(3000.0);
    EXPECT_EQ(TimeDemo::report(micros),
              "timedemo: 100 frames in 151.0 ms; a frame: 1.510 ms on average, 1.000 median, 50.000 at the 99th "
              "percentile, 50.000 worst; 662 frames a second\n");
    EXPECT_EQ(TimeDemo::report({}), "timedemo: no frames\n");
}
