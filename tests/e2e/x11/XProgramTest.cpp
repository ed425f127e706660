// The real program in a real X window, started and closed as a player does: the
// window's icon, and the window size it remembers from one run to the next.

#include "graphics/Image.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "store/User.h"

#include "BuiltGame.h"
#include "XClick.h"
#include "XInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

template <class Condition>
bool waitFor(Condition done, int timeoutMs)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// One run of the game with a home of its own, in a window on the test's X server.
class Game {
public:
    Game(const fs::path& home, std::vector<std::string> options)
    {
        pid = fork();
        if (pid == 0) {
            setenv("SPRONGLE_HOME", home.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            std::string program = built::program().string();
            std::vector<char*> argv{program.data()};
            for (std::string& o : options)
                argv.push_back(o.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Game()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // The game's window once it is on the screen, or 0.
    unsigned long window()
    {
        waitFor(
            [&] {
                report = run("xwininfo -name Sprongle 2>/dev/null");
                return report.find("Map State: IsViewable") != std::string::npos;
            },
            20000);
        return report.find("Map State: IsViewable") != std::string::npos ? field(report, "Window id: ") : 0;
    }

    // The window's size as the X server has it, once it is settled at `width` or the time is up.
    std::pair<long, long> sizeOnceAt(unsigned long xid, long width)
    {
        std::string info;
        waitFor(
            [&] {
                info = run("xwininfo -id " + std::to_string(xid));
                return field(info, "Width: ") == width;
            },
            10000);
        return {field(info, "Width: "), field(info, "Height: ")};
    }

    // Closes the window as its close box would and waits for the program to end: its exit code.
    int close(unsigned long xid)
    {
        if (!closeXWindow(xid))
            return -1;
        int status = 0;
        bool done = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30000);
        ended = done;
        return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    bool ended = false;
    std::string report;
};

class XProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        if (!built::present())
            GTEST_SKIP() << "the game and its content are not built";
        home = fs::path(SPRONGLE_BUILD_DIR) / ("tests/e2e/xprogram-home-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }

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

    fs::path home;
};

} // namespace

TEST_F(XProgramTest, TheWindowShowsTheGamesOwnIcon)
{
    Game game(home, {});
    unsigned long xid = game.window();
    ASSERT_NE(xid, 0u);
    int width = 0, height = 0;
    std::vector<std::uint32_t> icon;
    ASSERT_TRUE(readXIcon(xid, width, height, icon)) << "the window has no icon";

    // The picture the desktop menus show for the game, made from the same art.
    Image expected{lang::String((fs::path(SPRONGLE_BUILD_DIR) / "icons/sprongle-256.png").c_str())};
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
        ASSERT_TRUE(resizeXWindow(xid, 700, 500));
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
    const std::string info = run("xwininfo -id " + std::to_string(xid));
    const long width = field(info, "Width: "), height = field(info, "Height: ");
    const long scale = std::max(1L, std::min(width / 640, height / 480));
    const long left = (width - 640 * scale) / 2, top = (height - 480 * scale) / 2;
    // Canvas positions, as the letterboxed picture puts them on the screen.
    auto x = [&](int cx) { return int(left + cx * scale + scale / 2); };
    auto y = [&](int cy) { return int(top + cy * scale + scale / 2); };
    auto pixel = [&](int cx, int cy) { return readXPixel(xid, x(cx), y(cy)); };
    auto click = [&](int cx, int cy) { return sendXClick(xid, x(cx), y(cy)); };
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
        EXPECT_EQ(countXWindowsNamed("Sprongle"), 1);
        EXPECT_NE(run("xwininfo -id " + std::to_string(xid)).find("Map State: IsViewable"), std::string::npos);
        if (round == 0) {
            ASSERT_TRUE(sendXKey(xid, kKeyN));
        } else {
            ASSERT_TRUE(sendXKey(xid, kKeyTab));
            ASSERT_TRUE(sendXKey(xid, kKeyReturn));
        }
        ASSERT_TRUE(waitFor([&] { return !veiled(); }, 20000)) << "round " << round << ": not answered";
        if (round == 0) {
            EXPECT_EQ(storedScore(), 500) << "No keeps the table";
        }
    }
    EXPECT_TRUE(waitFor([&] { return storedScore() < 0; }, 20000)) << "Yes clears the table";
    EXPECT_EQ(game.close(xid), 0);
}
