// The real program in a real X window, started and closed as a player does: the
// window's icon, and the window size it remembers from one run to the next.

#include "graphics/Image.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "store/User.h"

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/WaitFor.h"
#include "support/XDisplay.h"
#include "support/XWindowInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using support::XDisplay;
using support::XWindowInfo;

template <class Condition>
bool waitFor(Condition done, int timeoutMs)
{
    return support::waitFor(done, std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(20));
}

// One run of the game with a home of its own, in a window on the test's X server.
class Game {
public:
    // heard: what the game writes is kept for said(), else it goes where the test's
    // own output goes.
    Game(const fs::path& home, std::vector<std::string> options, bool heard = false)
    {
        support::GameRun run;
        run.home = home;
        run.options = std::move(options);
        run.script.reset();
        run.unset = {"SDL_VIDEODRIVER"};
        run.set = {{"SDL_AUDIODRIVER", "dummy"}};
        support::Launch launch = run.launch();
        // Unheard, what it says goes where the test's own output goes: nothing reads it
        // while the test plays, and a full pipe must not stop the game. Heard, it is
        // read as it comes.
        launch.capture = heard;
        launch.errorsIntoOutput = heard;
        // How long close() waits for it to end.
        launch.timeoutMs = 30000;
        process = std::make_unique<support::ChildProcess>(launch);
    }

    // The game's window once it is on the screen, or 0.
    unsigned long window()
    {
        waitFor(
            [&] {
                info = XWindowInfo::named("Sprongle");
                return info.viewable();
            },
            20000);
        return info.viewable() ? info.id() : 0;
    }

    // The window's size as the X server has it, once it is settled at `width` or the time is up.
    std::pair<long, long> sizeOnceAt(unsigned long xid, long width)
    {
        XWindowInfo now;
        waitFor(
            [&] {
                now = XWindowInfo::ofWindow(xid);
                return now.width() == width;
            },
            10000);
        return {now.width(), now.height()};
    }

    // Closes the window as its close box would and waits for the program to end: its
    // exit code, or -1 when it did not end by itself in time.
    int close(unsigned long xid)
    {
        if (!XDisplay().close(xid))
            return -1;
        support::Outcome outcome = process->wait();
        output = outcome.out;
        return outcome.exitCode;
    }

    // What a heard game wrote, once it has been closed.
    const std::string& said() const { return output; }

private:
    std::unique_ptr<support::ChildProcess> process;
    XWindowInfo info;
    std::string output;
};

class XProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
    }

    // A setting of the runs' store, read as the game reads it.
    int stored(const char* name)
    {
        setenv("SPRONGLE_HOME", home.c_str(), 1);
        auto store = lang::make<User>();
        store->open(lang::String("Sprongle"));
        return store->getInt(lang::String(name), -1);
    }
    void store(const char* name, int value)
    {
        setenv("SPRONGLE_HOME", home.c_str(), 1);
        auto store = lang::make<User>();
        store->open(lang::String("Sprongle"));
        store->setInt(lang::String(name), value);
    }

    const support::FreshFolder folder{"home"};
    const fs::path home = folder.path();
};

} // namespace

TEST_F(XProgramTest, TheWindowShowsTheGamesOwnIcon)
{
    Game game(home, {});
    unsigned long xid = game.window();
    ASSERT_NE(xid, 0u);
    int width = 0, height = 0;
    std::vector<std::uint32_t> icon;
    ASSERT_TRUE(XDisplay().icon(xid, width, height, icon)) << "the window has no icon";

    // The picture the desktop menus show for the game, made from the same art.
    Image expected{lang::String((support::BuiltGame::buildDir() / "icons/sprongle-256.png").c_str())};
    ASSERT_TRUE(expected.isLoaded());
    ASSERT_EQ(width, expected.getWidth());
    ASSERT_EQ(height, expected.getHeight());
    int wrong = 0;
    for (int y = 0; y < height; y += 5)
        for (int x = 0; x < width; x += 5)
            wrong += icon[size_t(y * width + x)] != expected.getPixels()[y * width + x];
    EXPECT_EQ(wrong, 0) << "pixels that differ from the game's icon";
    EXPECT_EQ(game.close(xid), 0);
}

TEST_F(XProgramTest, TheWindowSizeAndMaximisedStateAreRememberedButNotOneRunsChoices)
{
    {
        // The first start fits the largest whole size to the 1600 x 1200 screen; the
        // player drags it smaller, to a size that holds the picture once.
        Game game(home, {});
        unsigned long xid = game.window();
        ASSERT_NE(xid, 0u);
        EXPECT_EQ(game.sizeOnceAt(xid, 1280), std::make_pair(1280L, 960L));
        ASSERT_TRUE(XDisplay().resize(xid, 700, 500));
        EXPECT_EQ(game.sizeOnceAt(xid, 700).first, 700);
        EXPECT_EQ(game.close(xid), 0);
    }
    EXPECT_EQ(stored("WINDOWSCALE"), 1);
    EXPECT_EQ(stored("WINDOWMAXIMISED"), 0);
    {
        Game game(home, {});
        unsigned long xid = game.window();
        ASSERT_NE(xid, 0u);
        EXPECT_EQ(game.sizeOnceAt(xid, 640), std::make_pair(640L, 480L));
        EXPECT_EQ(game.close(xid), 0);
    }
    {
        // --scale is for this run: shown, and not kept.
        Game game(home, {"--scale", "2"});
        unsigned long xid = game.window();
        ASSERT_NE(xid, 0u);
        EXPECT_EQ(game.sizeOnceAt(xid, 1280), std::make_pair(1280L, 960L));
        EXPECT_EQ(game.close(xid), 0);
    }
    EXPECT_EQ(stored("WINDOWSCALE"), 1);

    // Left maximised (which this game shows full screen): it comes back so, and a
    // run told to be windowed is windowed without changing that. (With no window
    // manager on this server full screen does not change the window's size; that the
    // state came back shows in what the game notes again when it closes.)
    store("WINDOWMAXIMISED", 1);
    {
        Game game(home, {});
        unsigned long xid = game.window();
        ASSERT_NE(xid, 0u);
        EXPECT_EQ(game.close(xid), 0);
    }
    EXPECT_EQ(stored("WINDOWMAXIMISED"), 1);
    EXPECT_EQ(stored("WINDOWSCALE"), 1) << "the size it returns to";
    {
        Game game(home, {"--windowed"});
        unsigned long xid = game.window();
        ASSERT_NE(xid, 0u);
        EXPECT_EQ(game.sizeOnceAt(xid, 640), std::make_pair(640L, 480L));
        EXPECT_EQ(game.close(xid), 0);
    }
    EXPECT_EQ(stored("WINDOWMAXIMISED"), 1);
}

// --verbose tells where the picture is each time that changes, which is what a script
// clicking into the window goes by: the line must follow the window, not only its start.
TEST_F(XProgramTest, VerboseSaysWhereThePictureGoesAsTheWindowChanges)
{
    Game game(home, {"--windowed", "--scale", "2", "--scale-mode", "sharp", "--verbose"}, true);
    unsigned long xid = game.window();
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(game.sizeOnceAt(xid, 1280), std::make_pair(1280L, 960L));
    ASSERT_TRUE(XDisplay().resize(xid, 1000, 900));
    EXPECT_EQ(game.sizeOnceAt(xid, 1000), std::make_pair(1000L, 900L));
    // The close comes after the resize in the window's events, so the game has placed
    // the picture in the new size before it ends.
    EXPECT_EQ(game.close(xid), 0);

    std::vector<std::string> placements;
    std::string line;
    for (char c : game.said()) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("sprongle: picture: ", 0) == 0)
            placements.push_back(line.substr(19));
        line.clear();
    }
    ASSERT_FALSE(placements.empty()) << game.said();
    EXPECT_NE(std::find(placements.begin(), placements.end(), "1280 x 960 at 0, 0 in 1280 x 960, sharp"),
              placements.end())
        << game.said();
    // Whole factors only: once, centred, with bars.
    EXPECT_EQ(placements.back(), "640 x 480 at 180, 210 in 1000 x 900, sharp") << game.said();
    for (size_t i = 1; i < placements.size(); i++)
        EXPECT_NE(placements[i], placements[i - 1]) << "told twice running";
}

TEST_F(XProgramTest, TheClearQuestionIsAskedInsideTheGamesWindowAndAnsweredThere)
{
    constexpr unsigned long kKeyN = 0x6e, kKeyTab = 0xff09, kKeyReturn = 0xff0d;
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    {
        auto table = lang::make<User>();
        table->open(lang::String("Sprongle"));
        table->addScore(lang::String("Ann"), 2, 500, 0);
    }
    auto storedScore = [&] {
        auto table = lang::make<User>();
        table->open(lang::String("Sprongle"));
        return table->getScore(0);
    };

    // Windowed: without a window manager this server gives a full-screen window no
    // place of its own to test clicks in.
    Game game(home, {"--windowed", "--scale", "1"});
    unsigned long xid = game.window();
    ASSERT_NE(xid, 0u);
    const XWindowInfo info = XWindowInfo::ofWindow(xid);
    const long width = info.width(), height = info.height();
    const long scale = std::max(1L, std::min(width / 640, height / 480));
    const long left = (width - 640 * scale) / 2, top = (height - 480 * scale) / 2;
    // Canvas positions, as the letterboxed picture puts them on the screen.
    auto x = [&](int cx) { return int(left + cx * scale + scale / 2); };
    auto y = [&](int cy) { return int(top + cy * scale + scale / 2); };
    auto pixel = [&](int cx, int cy) { return XDisplay().pixel(xid, x(cx), y(cy)); };
    auto click = [&](int cx, int cy) { return XDisplay().click(xid, x(cx), y(cy)); };
    auto channel = [](long c, int shift) { return int(c >> shift & 0xFF); };
    auto leans = [&](long c, int toward) {
        // One channel stands well above the other two.
        int mine = channel(c, toward), a = channel(c, (toward + 8) % 24), b = channel(c, (toward + 16) % 24);
        return c >= 0 && mine > a + 40 && mine > b + 40;
    };
    auto brightness = [&](long c) { return channel(c, 16) + channel(c, 8) + channel(c, 0); };

    // The loading screen, then the title with its green New game button. Clicks on the
    // empty bottom edge end the loading screen's wait once everything is in.
    int polls = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            if (++polls % 25 == 0)
                click(200, 476);
            return leans(pixel(610, 326), 8);
        },
        60000))
        << "the title never showed";
    // Options, then their High scores button, then the table's red Clear table button.
    ASSERT_TRUE(click(428, 405));
    ASSERT_TRUE(waitFor([&] { return leans(pixel(250, 380), 0); }, 20000)) << "no options panel";
    ASSERT_TRUE(click(250, 380));
    ASSERT_TRUE(waitFor([&] { return leans(pixel(188, 408), 16); }, 20000)) << "no high scores";
    const long newGameLook = pixel(610, 326);
    const auto veiled = [&] { return brightness(pixel(610, 326)) * 10 < brightness(newGameLook) * 7; };

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(click(188, 408));
        ASSERT_TRUE(waitFor(veiled, 20000)) << "the question did not come up";
        // Asked inside the game: no box of its own, and the game's window stays on show.
        EXPECT_EQ(XDisplay().countWindowsNamed("Sprongle"), 1);
        EXPECT_TRUE(XWindowInfo::ofWindow(xid).viewable());
        if (round == 0) {
            ASSERT_TRUE(XDisplay().key(xid, kKeyN));
        } else {
            ASSERT_TRUE(XDisplay().key(xid, kKeyTab));
            ASSERT_TRUE(XDisplay().key(xid, kKeyReturn));
        }
        ASSERT_TRUE(waitFor([&] { return !veiled(); }, 20000)) << "round " << round << ": not answered";
        if (round == 0) {
            EXPECT_EQ(storedScore(), 500) << "No keeps the table";
        }
    }
    EXPECT_TRUE(waitFor([&] { return storedScore() < 0; }, 20000)) << "Yes clears the table";
    EXPECT_EQ(game.close(xid), 0);
}
