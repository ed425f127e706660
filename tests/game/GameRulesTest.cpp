/*
 * Pins the arithmetic of scoring, level targets, the time warning and the running score display to
 * fixed numbers. The rules are called directly with plain values, so no game, board or content is
 * needed and no test depends on another. The whole-program tests use the same functions for their
 * expected scores and targets.
 */
#include "game/GameRules.h"

#include <gtest/gtest.h>

TEST(GameRules, PointsForLinesCascadesAndLevels) {
    struct Case {
        const char* what;
        int points;
        int expected;
    };
    // In these rows a line's base value is multiplied by level + 4: four in level 2 is 6 * 180 =
    // 1080. A cascade of three in level 1 is worth 3 times the line's 30 at the first step, 90,
    // and 4 times at the second, 120, which easy mode halves to 60.
    const Case cases[] = {
        {"three in level 1", GameRules::linePoints(3, 1, 1, false), 30},
        {"four in level 2", GameRules::linePoints(4, 1, 2, false), 1080},
        {"first cascade of three in level 1", GameRules::chainPoints(1, 3, 1, false), 90},
        // base values, level 1 multiplies by 5
        {"five", GameRules::linePoints(5, 1, 1, false), 5 * 320},
        {"six of one kind", GameRules::linePoints(6, 1, 1, false), 5 * 1140},
        {"six of two kinds", GameRules::linePoints(6, 2, 1, false), 5 * 330},
        {"seven of one kind", GameRules::linePoints(7, 1, 1, false), 5 * 2920},
        {"seven of two kinds", GameRules::linePoints(7, 2, 1, false), 5 * 520},
        {"eight of one kind", GameRules::linePoints(8, 1, 1, false), 5 * 2 * 2920},
        {"eight of three kinds", GameRules::linePoints(8, 3, 1, false), 5 * 2 * 520},
        {"four of two kinds (a cross)", GameRules::linePoints(4, 2, 1, false), 5 * 180},
        {"five of two kinds", GameRules::linePoints(5, 2, 1, false), 5 * 320},
        // easy mode halves with integer division
        {"easy three in level 1", GameRules::linePoints(3, 1, 1, true), 15},
        {"easy five in level 2", GameRules::linePoints(5, 1, 2, true), 6 * 320 / 2},
        {"easy cascade", GameRules::chainPoints(2, 3, 1, true), 4 * 5 * 3 * 2 / 2},
        {"level bonus", GameRules::levelBonus(3), 3000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.points, c.expected) << c.what;
}

TEST(GameRules, LevelTargets) {
    EXPECT_EQ(GameRules::ballsToClear(1, false, false), 50);
    EXPECT_EQ(GameRules::ballsToClear(3, false, false), 100);
    // The second argument leaves level 1 at 50 but lowers level 3 from 100 to 90.
    EXPECT_EQ(GameRules::ballsToClear(1, true, false), 50);
    EXPECT_EQ(GameRules::ballsToClear(3, true, false), 90);
    EXPECT_EQ(GameRules::ballsToClear(7, true, true), 5000);
}

TEST(GameRules, WarningSoundsOnTheScheduledTicks) {
    std::vector<int> warned;
    // Counts down as the clock does, so the list is in the order heard: silence above 30, every
    // third tick down to 18, every second down to 10, then each one.
    for (int t = 40; t >= 1; --t)
        if (GameRules::warns(t)) warned.push_back(t);
    EXPECT_EQ(warned, (std::vector<int>{30, 27, 24, 21, 18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(GameRules, ShownScoreCatchesUpInVisibleSteps) {
    // A gap of 10 is closed at once, while a gap of 11 moves by 9 and leaves 2 for the next step.
    // A display already above the score stays put.
    EXPECT_EQ(GameRules::nextShownScore(100, 110), 110);
    EXPECT_EQ(GameRules::nextShownScore(100, 111), 109);
    EXPECT_EQ(GameRules::nextShownScore(500, 400), 500);

    std::vector<int> steps;
    // Ends only when the display hits 25000 exactly. The step shrinks with the gap: after two of
    // 9111, 6778 is left and the next is 911.
    for (int shown = 0; shown != 25000;) {
        int next = GameRules::nextShownScore(shown, 25000);
        steps.push_back(next - shown);
        shown = next;
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 9111);
    EXPECT_EQ(steps[1], 9111);
    EXPECT_EQ(steps[2], 911);
    // the display never overshoots and lands exactly on the score
    int total = 0;
    for (int s : steps) total += s;
    EXPECT_EQ(total, 25000);
}
