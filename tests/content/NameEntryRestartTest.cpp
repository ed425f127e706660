// A name typed at the end of a game is still in the high-score table when the game is
// started again: in the store, and on the screen where a player looks for it (the options
// panel's high-score button).

#include "BuiltContent.h"
#include "Shot.h"

#include "runtime/String.h"
#include "store/User.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace {

using namespace content;

constexpr int kSeed = 1;

// The store of a run's settings folder, read the way the game reads it.
lang::Ref<User> openStore(const fs::path& home)
{
    const char* before = std::getenv("SPRONGLE_HOME");
    const std::string saved = before ? before : "";
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    auto store = lang::make<User>();
    store->open("Sprongle");
    if (before)
        setenv("SPRONGLE_HOME", saved.c_str(), 1);
    else
        unsetenv("SPRONGLE_HOME");
    return store;
}

// Where two pictures differ: how many pixels, and the smallest rectangle around them.
struct DifferenceBox {
    int pixels = 0, left = kWidth, top = kHeight, right = -1, bottom = -1;
};

std::ostream& operator<<(std::ostream& os, const DifferenceBox& b)
{
    return os << b.pixels << " pixels in x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
}

DifferenceBox differences(const Shot& a, const Shot& b)
{
    DifferenceBox box;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (a.pixel(y * kWidth + x) != b.pixel(y * kWidth + x)) {
                box.pixels++;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The title screen, then the high-score table opened from the options panel, shot in a
// folder of its own; answers the run and the two shots' files.
struct TableRun {
    RunResult run;
    fs::path title, table;
};

TableRun openTable(const fs::path& folder, const Dump& titleDump, const DataLists& lists)
{
    const PanelPlaces places(lists.params);
    const auto [optionsX, optionsY] = optionsPanelPlace(lists, places);
    TableRun result{{}, folder / "title.png", folder / "table.png"};
    Script script;
    script.at(1, "shot " + result.title.string())
        .at(3, titleDump.clickCentreOf("options"))
        .at(5, "dump")
        .at(6, clickButton(lists, places.optionsScores, 2, places.optionsScoresAt, optionsX, optionsY))
        .at(10, "dump")
        .at(10, "shot " + result.table.string())
        .at(11, "quit");
    result.run = runGame(folder, script, kSeed);
    return result;
}

TEST(NameEntry, SurvivesARestart)
{
    if (!gameBuilt())
        GTEST_SKIP() << "the game and its content are not built";
    const DataLists lists = readBuiltDataFile();
    const PanelPlaces places(lists.params);
    ASSERT_EQ(lists.error, "");
    ASSERT_GT(int(lists.params.size()), places.lastParam) << "the data file lacks the panels' entries";
    ASSERT_GT(int(lists.images.size()), places.lastImage) << "the data file lacks the panels' pictures";

    const FreshFolder playedFolder("name-entry-restart"), emptyFolder("name-entry-empty");
    const fs::path played = playedFolder.path(), empty = emptyFolder.path();
    const Dump title = runGame(played, Script().at(1, "dump").at(2, "quit"), kSeed).at(1);
    ASSERT_FALSE(title.json.empty()) << "no dump on the title screen";

    // A game whose one move is the one the game suggests, left to run out of time: it
    // scores, so it enters the empty table. The frame it is back at the title, taking the
    // name, is found by a first run; the seed makes the second the same.
    Script game;
    game.at(3, title.clickCentreOf("newGame")).at(8, title.clickCentreOf("autoMove"));
    int titleAgain = 0, score = 0, level = 0;
    {
        const RunResult probe = runGame(played, Script(game).dumpEvery(9, 9000), kSeed);
        ASSERT_EQ(probe.exitCode, 0) << probe.err;
        bool over = false;
        for (const Dump& d : probe.dumps) {
            const int state = d.number("state");
            over = over || state == 7;
            if (over && state == 0) {
                titleAgain = d.number("frame");
                score = d.number("score");
                level = d.number("level");
                break;
            }
        }
        ASSERT_GT(titleAgain, 0) << "the game did not run out of time within 9000 frames";
        ASSERT_GT(score, 0) << "the suggested move scored nothing";
    }
    fs::remove_all(played / "home");
    game.at(titleAgain + 4, "type ANNA").at(titleAgain + 6, "key Enter").at(titleAgain + 8, "quit");
    const RunResult first = runGame(played, game, kSeed);
    ASSERT_EQ(first.exitCode, 0) << first.err;

    // What the next start reads.
    {
        lang::Ref<User> store = openStore(played / "home");
        EXPECT_STREQ(store->getScoreName(0).c_str(), "ANNA");
        EXPECT_EQ(store->getScore(0), score);
        EXPECT_EQ(store->getScoreLevel(0), level);
        EXPECT_EQ(store->getScore(1), -1) << "one game, one entry";
    }

    // Started again on the same settings, and once on none, the table opened the same way.
    const TableRun again = openTable(played, title, lists), none = openTable(empty, title, lists);
    for (const TableRun* run : {&again, &none}) {
        ASSERT_EQ(run->run.exitCode, 0) << run->run.err;
        EXPECT_EQ(run->run.at(5).number("state"), 10) << "the options panel did not open";
        EXPECT_EQ(run->run.at(10).number("state"), 0) << "the options panel did not close";
    }
    {
        lang::Ref<User> store = openStore(played / "home");
        EXPECT_STREQ(store->getScoreName(0).c_str(), "ANNA") << "opening the table changed it";
        EXPECT_EQ(store->getScore(0), score);
    }

    const Shot againTitle(again.title), againTable(again.table), noneTitle(none.title), noneTable(none.table);
    for (const Shot* shot : {&againTitle, &againTable, &noneTitle, &noneTable})
        ASSERT_TRUE(shot->ok()) << "a shot is not a 640x480 picture";
    // The title on the first frame is the game's picture, the same with or without scores.
    EXPECT_GE(againTitle.distinctColours(), 500);
    EXPECT_EQ(againTitle.differenceFrom(noneTitle), 0.0);
    // The table covers much of the title; the filled one differs from the empty one in
    // one line of small text only: the first row, with the name, its level and its score.
    EXPECT_GT(noneTable.differenceFrom(noneTitle), 0.2) << "the high-score table did not open";
    const DifferenceBox box = differences(againTable, noneTable);
    EXPECT_GT(box.pixels, 200) << "the table after the restart looks like the empty table";
    EXPECT_LT(box.bottom - box.top, 24) << "more than one row changed: " << box;
    EXPECT_GT(box.right - box.left, 150) << "the row lacks its name, level or score: " << box;
}

}  // namespace
