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
