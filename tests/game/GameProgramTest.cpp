// Whole-program runs of the built game through --script: headless, seeded, unpaced.

#include <gtest/gtest.h>

#include <vector>

#include "game/GameProgram.h"
#include "game/GameRules.h"

// The board is read in one run and played in another. started() gets its own copy of the script,
// so the dump at frame 8 and the quit at frame 9 stay out of this one. The hint still fits the
// second run because both use the default seed 42 and the same click at frame 5.
TEST_F(GameProgram, AMoveWithTheHintScoresByTheRules) {
    Script script = startGame();
    Dump start = started(script);
    EXPECT_EQ(start.number("state"), 1);
    EXPECT_EQ(start.number("level"), 1);
    EXPECT_FALSE(start.flag("demo"));
    int target = start.number("ballsToClear");
    EXPECT_EQ(target, GameRules::ballsToClear(1, false, false));
    std::vector<int> hint = start.list("hint");
    ASSERT_EQ(hint.size(), 4u);

    // The two clicks exchange the hinted cells, and a dump of each frame from 13 to 119 follows,
    // so the exact frame on which the line is scored is caught.
    script.clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]).dumpEvery(13, 119, 1).at(120, "quit");
    std::vector<Dump> dumps = run(script);
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps[0].number("state"), 2);
    // How long state 2 lasts is not fixed here: the first dump that has left it is the one to
    // check. The assertion after the loop stops the test before it would index past the end if
    // state 2 never ended.
    size_t lineFrame = 0;
    while (lineFrame < dumps.size() && dumps[lineFrame].number("state") == 2) ++lineFrame;
    ASSERT_LT(lineFrame, dumps.size());
    const Dump& line = dumps[lineFrame];
    EXPECT_EQ(line.number("state"), 4);
    // ballsToClear counts down, so its drop is the size of the line. A line of three in level 1
    // must score 30. This has to be read at the first dump after the swap, before a cascade can
    // add points.
    int removed = target - line.number("ballsToClear");
    EXPECT_GE(removed, 3);
    EXPECT_EQ(line.number("score"), GameRules::linePoints(removed, 1, 1, false));
    // By frame 119 the move must have settled. Cascades may have raised the score since the line,
    // hence "at least", while the displayed score must have caught up with the real one exactly.
    const Dump& last = dumps.back();
    EXPECT_EQ(last.number("state"), 1);
    EXPECT_GE(last.number("score"), line.number("score"));
    EXPECT_EQ(last.number("shown"), last.number("score"));
}

TEST_F(GameProgram, PauseAndResume) {
    Script script = startGame();
    Rect pause = started(script).button("pause");
    EXPECT_EQ(pause.state, 1);
    std::string at = std::to_string(pause.centreX()) + " " + std::to_string(pause.centreY());
    // The same point is clicked to pause at frame 10 and to resume at 201. The dumps at 11 and 200
    // lie 189 frames apart, so a clock still running during the pause would show as a different
    // timeLeft.
    script.at(10, "click " + at).at(11, "dump").at(200, "dump").at(201, "click " + at).at(202, "dump").at(203, "quit");
    std::vector<Dump> dumps = run(script);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0].number("state"), 8);
    EXPECT_EQ(dumps[0].button("resume").state, 1);
    // the clock stands still while paused
    EXPECT_EQ(dumps[1].number("timeLeft"), dumps[0].number("timeLeft"));
    EXPECT_EQ(dumps[2].number("state"), 1);
    EXPECT_EQ(dumps[2].button("resume").state, 0);
}

// After a single move nobody plays on, so the clock alone must end the game.
TEST_F(GameProgram, AGameThatRunsOutOfTimeEndsAtTheHighScores) {
    Script script = startGame();
    std::vector<int> hint = started(script).list("hint");
    ASSERT_EQ(hint.size(), 4u);
    // one move, so that the score enters the table
    script.clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]).dumpEvery(100, 9000, 100).at(9001, "quit");
    std::vector<Dump> dumps = run(script);
    // One dump per 100 frames from 100 to 9000 gives 90, and dump i shows frame 100 * (i + 1).
    ASSERT_EQ(dumps.size(), 90u);
    bool sawGameOver = false;
    // An index into the dumps, hiding the fixture's title dump; 0 means not found. State 0 counts
    // only once state 7 has been seen, and one dump cannot show both, so a real find is at least
    // 1.
    size_t title = 0;
    for (size_t i = 0; i < dumps.size() && !title; ++i) {
        sawGameOver = sawGameOver || dumps[i].number("state") == 7;
        if (sawGameOver && dumps[i].number("state") == 0) title = i;
    }
    ASSERT_TRUE(sawGameOver);
    ASSERT_GT(title, 0u);
    EXPECT_EQ(dumps[title].number("timeLeft"), 0);
    EXPECT_GT(dumps[title].number("score"), 0);
    // the high-score panel takes the name: no demo starts meanwhile
    EXPECT_EQ(dumps.back().number("state"), 0);
    EXPECT_FALSE(dumps.back().flag("demo"));
}

TEST_F(GameProgram, TheDemoStarts100FramesAfterLoadingAndPlays) {
    // Frames 99 and 102 lie on either side of the demo's start at 100. No input is scripted, so
    // whatever changes in the later dumps is the demo's own play.
    std::vector<Dump> dumps = run(Script().at(99, "dump").at(102, "dump").dumpEvery(150, 1000, 50).at(1001, "quit"));
    ASSERT_GE(dumps.size(), 3u);
    EXPECT_EQ(dumps[0].number("state"), 0);
    EXPECT_FALSE(dumps[0].flag("demo"));
    EXPECT_TRUE(dumps[1].flag("demo"));
    EXPECT_EQ(dumps[1].number("state"), 11);
    EXPECT_EQ(dumps[1].number("ballsToClear"), 5000);
    const Dump& later = dumps.back();
    EXPECT_TRUE(later.flag("demo"));
    // Balls are being cleared, which proves that the demo makes moves, yet its score stays at 0.
    EXPECT_LT(later.number("ballsToClear"), 5000);
    EXPECT_EQ(later.number("score"), 0);
}

TEST_F(GameProgram, TheSameSeedAndScriptGiveTheSameRun) {
    Script script = startGame();
    // the player's presses land wherever the board is; the run must still repeat
    script.dumpEvery(6, 600, 7).clickCell(40, 3, 5).clickCell(41, 4, 6).clickCell(300, 2, 2).clickCell(302, 2, 4);
    script.at(601, "quit");
    // Both runs quit at frame 601. If that leaves a game in the store, run() deletes it before the
    // next start, so the second run does not begin from the first one's leftovers.
    std::vector<Dump> first = run(script, 7);
    std::vector<Dump> second = run(script, 7);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    // Whole dumps are compared as text, so a difference in any dumped field fails, and the index
    // tells how early the runs parted: dump i is frame 6 + 7 * i.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].json, second[i].json) << i;
    // Another seed must change the outcome, otherwise the equality above would prove nothing. The
    // number of dumps depends on the script alone, so it stays the same.
    std::vector<Dump> other = run(script, 8);
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other.back().json, first.back().json);
}

TEST_F(GameProgram, EndingAGameLeavesNoClockNoMoveButtonAndNoBannerOnTheTitle) {
    Script script = startGame();
    Rect menu = started(script).button("menu");
    // the menu's end-game button, reached with the keys
    script.at(10, "click " + std::to_string(menu.centreX()) + " " + std::to_string(menu.centreY()))
        .at(12, "key Tab").at(13, "key Tab").at(14, "dump").at(15, "key Enter").at(18, "dump")
        .at(30, "click " + std::to_string(title.button("newGame").centreX()) + " " +
                    std::to_string(title.button("newGame").centreY()))
        .at(33, "dump").at(34, "quit");
    // The dumps show frame 14, with the focus on the end-game button before Enter presses it;
    // frame 18, back on the title; and frame 33, three frames after the new-game click.
    std::vector<Dump> dumps = run(script);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_NE(dumps[0].json.find("\"focus\":\"endGame\""), std::string::npos) << dumps[0].json;
    const Dump& atTitle = dumps[1];
    EXPECT_EQ(atTitle.number("state"), 0);
    EXPECT_FALSE(atTitle.flag("timeBar"));
    EXPECT_EQ(atTitle.button("autoMove").state, 0);
    for (const char* banner : {"levelEnd", "timeUp", "gameOver", "noMove"}) EXPECT_FALSE(atTitle.flag(banner)) << banner;
    // the next game has its clock and its move again
    EXPECT_EQ(dumps[2].number("state"), 1);
    EXPECT_TRUE(dumps[2].flag("timeBar"));
    EXPECT_EQ(dumps[2].button("autoMove").state, 1);
}

TEST_F(GameProgram, TheSoundSwitchShowsItsStateAndIsClicked) {
    Rect sound = title.button("sound");
    ASSERT_GT(sound.width, 0) << title.json;
    EXPECT_TRUE(title.flag("sound"));
    std::string at = std::to_string(sound.centreX()) + " " + std::to_string(sound.centreY());
    // A dump follows each press by one frame. Starting from on, the two clicks and the S key must
    // give off, on, off, so the key works the same switch as the mouse.
    std::vector<Dump> dumps = run(Script().at(3, "click " + at).at(4, "dump").at(5, "click " + at).at(6, "dump")
                                      .at(7, "key s").at(8, "dump").at(9, "quit"));
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_FALSE(dumps[0].flag("sound"));
    EXPECT_TRUE(dumps[1].flag("sound"));
    EXPECT_FALSE(dumps[2].flag("sound"));
    // the switch stays where it was and available: only its picture changes
    EXPECT_EQ(dumps[2].button("sound").x, sound.x);
    EXPECT_NE(dumps[2].button("sound").state, 0);
}

TEST_F(GameProgram, PressAnyKeyShowsOnlyWhileNoPanelLiesOverThePause) {
    Script script = startGame();
    Dump start = started(script);
    auto at = [](const Rect& r) { return std::to_string(r.centreX()) + " " + std::to_string(r.centreY()); };
    script.at(10, "key p").at(11, "dump");
    // The buttons are clicked where they were before the pause. Backspace must close just the
    // panel and leave the game paused, or the prompt would not be back in the next dump.
    script.at(12, "click " + at(start.button("menu"))).at(13, "dump").at(14, "key Backspace").at(15, "dump");
    script.at(16, "click " + at(start.button("options"))).at(17, "dump").at(18, "key Backspace").at(19, "dump");
    script.at(20, "click " + at(start.button("instructions"))).at(21, "dump").at(22, "quit");
    std::vector<Dump> dumps = run(script);
    ASSERT_EQ(dumps.size(), 6u);
    // Alternates between the bare pause (frames 11, 15, 19) and a panel lying over it (menu at 13,
    // options at 17, instructions at 21).
    const bool expected[] = {true, false, true, false, true, false};
    for (size_t i = 0; i < dumps.size(); ++i) {
        EXPECT_EQ(dumps[i].flag("pressKey"), expected[i]) << i << " in state " << dumps[i].number("state");
    }
}
