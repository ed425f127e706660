// The real game with its real content, played by a script: each screen a player meets is
// shot, kept in <build>/screenshots for people to look at, and checked for being a
// picture at all and for looking unlike the screens it must not be confused with.

#include "BuiltContent.h"
#include "Shot.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

using namespace content;

const fs::path kShots = kBuildDir / "screenshots";

// Frames of the scripted game, found by earlier runs of the same script: a seeded
// script gives the same run every time, so a frame found once is found again.
struct Plan {
    int seed = 0;
    int lineFlies = 0;    // the first frame with the player's line flying out
    int cascade = 0;      // the first frame a fall made a further line
    int settled = 0;      // the board at rest again, waiting for the player
    int gameOver = 0;     // the time ran out
    int titleAgain = 0;   // back at the title, the high-score panel taking a name
};

struct ShotRun {
    bool skipped = false;
    std::string failure;            // why no screenshots were made
    Plan plan;
    RunResult run;                  // the run that took the screenshots
    std::map<std::string, int> shotFrames;
};

class ScreenshotPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shots = takeShots(); }

    void SetUp() override
    {
        if (shots.skipped)
            GTEST_SKIP() << "the game and its content are not built";
        ASSERT_EQ(shots.failure, "");
    }

    static ShotRun takeShots();
    static ShotRun shots;

    static Shot load(const std::string& name) { return Shot(kShots / (name + ".png")); }
};

ShotRun ScreenshotPlay::shots;

ShotRun ScreenshotPlay::takeShots()
{
    ShotRun result;
    if (!gameBuilt()) {
        result.skipped = true;
        return result;
    }
    const DataLists lists = readBuiltDataFile();
    const PanelPlaces places(lists.params);
    if (!lists.error.empty() || int(lists.params.size()) <= places.lastParam ||
        int(lists.images.size()) <= places.lastImage || places.pages < 3) {
        result.failure = "the data file lacks the panels' entries: " + lists.error;
        return result;
    }
    const FreshFolder shotRuns("shots");
    const fs::path folder = shotRuns.path();
    const Dump title = runGame(folder, Script().at(1, "dump").at(2, "quit"), 1).at(1);
    if (title.json.empty()) {
        result.failure = "the game made no dump on its title screen";
        return result;
    }

    // The title screen and its panels, all before the demo would start by itself; then a
    // game whose first move is the one the game suggests (the auto-move button).
    const int helpX = lists.params[places.helpPanelAt], helpY = lists.params[places.helpPanelAt + 1];
    const int helpRows = lists.params[places.helpNextAt - 4], closeRows = lists.params[places.helpCloseAt - 4];
    const auto [optionsX, optionsY] = optionsPanelPlace(lists, places);
    Script opening;
    opening.at(5, title.clickCentreOf("instructions"))
        .at(8, clickButton(lists, places.helpNext, helpRows, places.helpNextAt, helpX, helpY))
        .at(11, clickButton(lists, places.helpNext, helpRows, places.helpNextAt, helpX, helpY))
        .at(14, clickButton(lists, places.helpClose, closeRows, places.helpCloseAt, helpX, helpY))
        .at(16, title.clickCentreOf("options"))
        .at(19, clickButton(lists, places.optionsClose, 2, places.optionsCloseAt, optionsX, optionsY))
        .at(21, title.clickCentreOf("menu"))
        // On the title the menu has no game to end, and Return stands where the dump says.
        .at(24, title.clickCentreOf("return"))
        .at(26, title.clickCentreOf("newGame"));
    const std::map<std::string, int> openingShots = {{"title", 1},  {"help-1", 7},   {"help-2", 10},
                                                     {"help-3", 13}, {"options", 18}, {"menu", 23}};

    // A seed whose suggested move makes a line whose falls make another.
    Plan plan;
    const Dump started = runGame(folder, Script(opening).at(29, "dump").at(30, "quit"), 1).at(29);
    if (started.json.empty()) {
        result.failure = "no game started";
        return result;
    }
    const std::string autoMove = started.clickCentreOf("autoMove"), pause = started.clickCentreOf("pause");
    opening.at(32, autoMove);
    for (int seed = 1; seed <= 40 && !plan.seed; ++seed) {
        RunResult probe = runGame(folder, Script(opening).dumpEvery(33, 600), seed);
        plan = Plan{};
        for (const Dump& d : probe.dumps) {
            const int frame = d.number("frame"), state = d.number("state");
            if (!plan.lineFlies && state == 4)
                plan.lineFlies = frame;
            if (plan.lineFlies && !plan.cascade && d.number("chain") > 0)
                plan.cascade = frame;
            if (plan.cascade && !plan.settled && state == 1)
                plan.settled = frame;
        }
        if (plan.settled)
            plan.seed = seed;
    }
    if (!plan.seed) {
        result.failure = "no seed from 1 to 40 gives a cascade after the suggested move";
        return result;
    }

    // Paused a moment, once the cascade's points have faded; the menu of a game in play
    // (with its end-game button); then left to run out of time.
    Script game(opening);
    game.at(plan.settled + 45, pause).at(plan.settled + 50, pause);
    game.at(plan.settled + 55, title.clickCentreOf("menu"))
        .at(plan.settled + 60, clickButton(lists, places.menuReturn, 2, places.menuReturnAt));
    {
        RunResult probe = runGame(folder, Script(game).dumpEvery(plan.settled + 61, plan.settled + 8000), plan.seed);
        for (const Dump& d : probe.dumps) {
            const int state = d.number("state");
            if (!plan.gameOver && state == 7)
                plan.gameOver = d.number("frame");
            if (plan.gameOver && state == 0) {
                plan.titleAgain = d.number("frame");
                break;
            }
        }
    }
    if (!plan.titleAgain) {
        result.failure = "the game did not run out of time within 8000 frames of seed " + std::to_string(plan.seed);
        return result;
    }
    // The name goes into the table.
    game.at(plan.titleAgain + 4, "type ANNA").at(plan.titleAgain + 6, "key Enter");

    result.plan = plan;
    result.shotFrames = openingShots;
    result.shotFrames["play"] = plan.lineFlies + 4;
    result.shotFrames["cascade"] = plan.cascade + 3;
    result.shotFrames["paused"] = plan.settled + 48;
    result.shotFrames["menu-in-game"] = plan.settled + 58;
    result.shotFrames["time-up"] = plan.gameOver + 5;
    result.shotFrames["game-over"] = plan.gameOver + 60;
    result.shotFrames["name-entry"] = plan.titleAgain + 3;
    result.shotFrames["name-typed"] = plan.titleAgain + 5;
    result.shotFrames["scores"] = plan.titleAgain + 9;
    fs::remove_all(kShots);
    fs::create_directories(kShots);
    int last = 0;
    for (auto& [name, frame] : result.shotFrames) {
        game.at(frame, "dump").at(frame, "shot " + (kShots / (name + ".png")).string());
        last = std::max(last, frame);
    }
    result.run = runGame(folder, game.at(last + 1, "quit"), plan.seed);
    return result;
}

TEST_F(ScreenshotPlay, TheRunEndsCleanly)
{
    EXPECT_EQ(shots.run.exitCode, 0) << shots.run.err;
    EXPECT_EQ(shots.run.dumps.size(), shots.shotFrames.size()) << shots.run.err;
}

// What the game was doing when each picture was taken: the script found these frames
// in earlier runs, so this also holds the runs to being the same each time.
TEST_F(ScreenshotPlay, EachShotShowsTheStateItIsNamedAfter)
{
    const std::map<std::string, int> states = {
        {"title", 0},     {"help-1", 0},        {"help-2", 0},     {"help-3", 0},     {"options", 10},
        {"menu", 9},      {"play", 4},          {"cascade", 4},    {"paused", 8},     {"menu-in-game", 9},
        {"time-up", 7},   {"game-over", 7},     {"name-entry", 0}, {"name-typed", 0}, {"scores", 0},
    };
    ASSERT_EQ(states.size(), shots.shotFrames.size());
    for (auto& [name, state] : states) {
        const Dump d = shots.run.at(shots.shotFrames.at(name));
        ASSERT_FALSE(d.json.empty()) << name;
        EXPECT_EQ(d.number("state"), state) << name;
    }
    EXPECT_GE(shots.run.at(shots.shotFrames.at("cascade")).number("chain"), 1);
    EXPECT_GT(shots.run.at(shots.shotFrames.at("scores")).number("score"), 0);
}

TEST_F(ScreenshotPlay, EveryShotIsAFullPictureNotAFlatColour)
{
    for (auto& [name, frame] : shots.shotFrames) {
        const Shot shot = load(name);
        ASSERT_TRUE(shot.ok()) << name << " (frame " << frame << ") is not a 640x480 picture";
        EXPECT_GE(shot.distinctColours(), 500) << name;
        EXPECT_LT(shot.largestColourShare(), 0.5) << name;
    }
}

// Screens a player must tell apart: a panel that failed to show, a pause that left the
// board in view or a page that did not turn would leave two of these alike. Most differ
// over much of the screen; a typed name changes only its own few letters.
TEST_F(ScreenshotPlay, ScreensThatMustDifferDo)
{
    struct Pair {
        const char *a, *b;
        double least;  // share of the pixels that must change
    };
    const Pair pairs[] = {
        {"title", "play", 0.2},           {"title", "paused", 0.2},          {"play", "paused", 0.2},
        {"title", "help-1", 0.2},         {"help-1", "help-2", 0.1},         {"help-2", "help-3", 0.1},
        {"help-1", "help-3", 0.1},        {"title", "options", 0.2},         {"title", "menu", 0.05},
        {"options", "menu", 0.2},         {"menu", "menu-in-game", 0.05},    {"paused", "menu-in-game", 0.1},
        {"play", "cascade", 0.02},        {"title", "game-over", 0.2},       {"time-up", "game-over", 0.1},
        {"title", "name-entry", 0.2},     {"name-entry", "name-typed", 0.002}, {"name-typed", "scores", 0.01},
        {"title", "scores", 0.2},
    };
    for (const Pair& pair : pairs) {
        const Shot first = load(pair.a), second = load(pair.b);
        ASSERT_TRUE(first.ok() && second.ok()) << pair.a << " / " << pair.b;
        EXPECT_GT(first.differenceFrom(second), pair.least) << pair.a << " and " << pair.b << " look too much alike";
    }
}

// The software centre's screenshots are these pictures, published as they are: each one
// the description names must be a shot this run takes of the game.
TEST_F(ScreenshotPlay, TheSoftwareCentresScreenshotsAreShotsOfThisRun)
{
    std::ifstream file(kBuildDir / "dist/org.sprongle.sprongle.metainfo.xml");
    ASSERT_TRUE(file) << "the build made no metainfo file";
    std::stringstream text;
    text << file.rdbuf();
    const std::string metainfo = text.str();
    const std::regex image("<image type=\"source\" width=\"640\" height=\"480\">[^<]*/([a-z0-9-]+)\\.png</image>");
    int named = 0;
    for (std::sregex_iterator it(metainfo.begin(), metainfo.end(), image), end; it != end; ++it, ++named) {
        const std::string name = (*it)[1];
        EXPECT_TRUE(shots.shotFrames.count(name)) << name << ".png is named in the metainfo but never shot";
        EXPECT_TRUE(load(name).ok()) << name;
    }
    EXPECT_GE(named, 3);
}

}  // namespace
