/*
 * Feeds press times to a counter and checks the place in the run each press returns; a gap of
 * exactly 500 ms already starts a new run.
 */
#include "window/ClickCounter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ClickCounterTest, PressesWithinTheDoubleClickTimeContinueTheRun)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> times;
        std::vector<int> counts;
    };
    // The last case passes only with unsigned subtraction: 0x10 - 0xFFFFFF00 wraps to 0x110, which
    // is 272 ms.
    const Case cases[] = {
        {"499 ms apart", {1000, 1499}, {1, 2}},
        {"500 ms apart", {1000, 1500}, {1, 1}},
        {"a third quick press", {1000, 1200, 1400}, {1, 2, 3}},
        {"a slow press starts again", {1000, 1200, 2000, 2100}, {1, 2, 1, 2}},
        {"across the tick count's wrap", {0xFFFFFF00u, 0x00000010u}, {1, 2}},
    };
    for (const Case& c : cases) {
        ClickCounter counter;
        counter.lastDownTime = 0x80000000u; // long ago for every case
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(counter.press(c.times[i], 500), c.counts[i]) << c.what << ", press " << i;
    }
}
