// The real game in a window a window manager (openbox) looks after, on a 1366 x 768
// screen of the test's own, as a player meets it: full screen left with Escape in the
// middle of the demo, and a windowed game whose window loses the focus to another.
// Each step waits for what the game or the X server says, never for a time, and the
// game goes no faster than a player's while the test acts on it.

#include "support/BuiltGame.h"
#include "support/Command.h"
#include "support/Dump.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/OwnXServer.h"
#include "support/PacedGame.h"
#include "support/Script.h"
#include "support/WaitFor.h"
#include "support/WindowManager.h"
#include "support/XDisplay.h"
#include "support/XSizeLog.h"
#include "support/XWindowInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Size = support::XSizeLog::Size;

constexpr unsigned long kKeyEscape = 0xff1b, kKeyTab = 0xff09, kKeyP = 0x70;
constexpr int kStateTitle = 0, kStatePaused = 8;
const Size kScreen{1366, 768};
// The window a game in fill mode comes back at on this screen: the largest 4:3 size
// with room for the window's frame.
const Size kFillWindow{968, 726};

// For what the X server alone brings about.
template <class Condition>
bool waitFor(Condition done)
{
    return support::waitFor(done, std::chrono::seconds(60), std::chrono::milliseconds(20));
}

// One run of the game in a window of this screen, at a player's pace.
class Game {
public:
    Game(const std::filesystem::path& home, std::vector<std::string> options, support::Script script)
        : paced(run(home, std::move(options), std::move(script)))
    {
    }

    // The game's window once it is on the screen, or 0.
    unsigned long window()
    {
        support::XWindowInfo info;
        waitFor([&] {
            info = support::XWindowInfo::named("Sprongle");
            return paced.ended() || info.viewable();
        });
        return info.viewable() ? info.id() : 0;
    }

    support::Dump until(const std::function<bool(const support::Dump&)>& wanted) { return paced.until(wanted); }
    bool until(const std::function<bool()>& done) { return paced.until(done); }

    // Closes the window as its close box does; true once the program has ended by itself.
    bool close(unsigned long xid)
    {
        return support::XDisplay().close(xid) && paced.finish().exitedWith(0);
    }

    const support::Outcome& outcome() { return paced.finish(); }

private:
    static support::GameRun run(const std::filesystem::path& home, std::vector<std::string> options,
                                support::Script script)
    {
        support::GameRun run;
        run.home = home;
        run.options = {"--window", "--seed", "1", "--scale-mode", "fill"};
        run.options.insert(run.options.end(), options.begin(), options.end());
        run.script = std::move(script);
        run.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
        run.set = {{"SDL_AUDIODRIVER", "dummy"}};
        run.timeoutMs = 300000;
        return run;
    }

    support::PacedGame paced;
};

bool fullScreen(unsigned long xid)
{
    return support::Command::run("xprop -id " + std::to_string(xid) + " _NET_WM_STATE")
               .out.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

class XManagedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
        for (const char* program : {"Xvfb", "xprop", "xwininfo"})
            if (!support::Command::run(std::string("command -v ") + program).exitedWith(0))
                GTEST_SKIP() << "no " << program;
        if (!support::WindowManager::installed())
            GTEST_SKIP() << "no openbox";
        server = std::make_unique<support::OwnXServer>("1366x768x24");
        ASSERT_TRUE(server->up()) << "Xvfb did not start";
        // xwininfo, xprop and the test's own connections go to this screen.
        setenv("DISPLAY", server->display().c_str(), 1);
        manager = std::make_unique<support::WindowManager>(server->display());
        ASSERT_TRUE(manager->running()) << "openbox did not take the screen";
    }

    const support::FreshFolder home{"home"};
    std::unique_ptr<support::OwnXServer> server;
    std::unique_ptr<support::WindowManager> manager;
};

} // namespace

// Escape in the demo ends it and does what it does on the title: it leaves full screen.
// The window goes straight to the size it keeps: the desktop sees one change of size
// (once leaving went through the size before full screen and 640 x 480 on the way).
TEST_F(XManagedWindowTest, EscapeInTheFullScreenDemoEndsItAndLeavesFullScreenInOneResize)
{
    Game game(home.path(), {"--fullscreen"}, {});
    const unsigned long xid = game.window();
    ASSERT_NE(xid, 0u) << game.outcome();
    support::XSizeLog log(xid);
    ASSERT_TRUE(log.open());
    ASSERT_TRUE(game.until([&] { return log.sizes().back() == kScreen; })) << "never full screen";
    ASSERT_TRUE(fullScreen(xid));

    ASSERT_FALSE(game.until([](const support::Dump& d) { return d.flag("demo"); }).json.empty())
        << "the demo never started";
    ASSERT_TRUE(support::XDisplay().key(xid, kKeyEscape));
    const support::Dump after = game.until([](const support::Dump& d) { return !d.flag("demo"); });
    ASSERT_FALSE(after.json.empty()) << "the demo did not end";
    EXPECT_EQ(after.number("state"), kStateTitle) << "Escape starts no game";
    EXPECT_FALSE(after.flag("demoCaption"));
    EXPECT_TRUE(game.until([&] { return !fullScreen(xid) && log.sizes().back() == kFillWindow; }))
        << "not back in a window of its own size";

    // Every size the window took ends with it: nothing the game asked for can come later.
    ASSERT_TRUE(game.close(xid)) << game.outcome();
    ASSERT_TRUE(waitFor([&] { return log.destroyed(); }));
    std::vector<Size> sizes = log.sizes();
    sizes.erase(sizes.begin(), std::find(sizes.begin(), sizes.end(), kScreen));
    EXPECT_EQ(sizes, (std::vector<Size>{kScreen, kFillWindow}));
}

// A game in play pauses when its window loses the focus, on its pause screen, and the
// focus coming back resumes nothing. The X server hands the game the focus before the
// Tab pressed after it, so the Tab tells which screen the focus came back to: on the
// pause screen it moves the focus over its buttons and the game stays paused.
TEST_F(XManagedWindowTest, AWindowedGameThatLosesTheFocusPausesAndComingBackDoesNotResume)
{
    // The title's New game button, at once.
    Game game(home.path(), {"--windowed"}, support::Script().at(1, "click 508 312"));
    const unsigned long xid = game.window();
    ASSERT_NE(xid, 0u) << game.outcome();
    support::XDisplay desktop;
    ASSERT_TRUE(desktop.open());
    ASSERT_TRUE(desktop.focus(xid));
    const auto inPlay = [](const support::Dump& d) {
        const int state = d.number("state");
        return state >= 1 && state <= 4 && !d.flag("demo");
    };
    ASSERT_FALSE(game.until(inPlay).json.empty()) << "no game started";

    // Another program's window takes the focus, as a click on it gives it.
    const unsigned long other = desktop.openWindow("another program", 300, 200);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(waitFor([&] { return support::XWindowInfo::ofWindow(other).viewable(); }));
    ASSERT_TRUE(desktop.focus(other));
    ASSERT_TRUE(waitFor([&] { return desktop.focused() == other; }));
    const support::Dump paused =
        game.until([](const support::Dump& d) { return d.number("state") == kStatePaused && d.flag("pressKey"); });
    ASSERT_FALSE(paused.json.empty()) << "the game did not pause on its pause screen";

    ASSERT_TRUE(desktop.focus(xid));
    ASSERT_TRUE(waitFor([&] { return desktop.focused() == xid; })) << "the game's window did not get the focus back";
    ASSERT_TRUE(desktop.key(xid, kKeyTab));
    const std::string focusBefore = paused.value("focus");
    const support::Dump tabbed = game.until([&](const support::Dump& d) { return d.value("focus") != focusBefore; });
    ASSERT_FALSE(tabbed.json.empty()) << "the Tab moved no focus";
    EXPECT_EQ(tabbed.number("state"), kStatePaused) << "the focus coming back resumed the game";
    EXPECT_TRUE(tabbed.flag("pressKey"));

    // Any other key resumes, as always.
    ASSERT_TRUE(desktop.key(xid, kKeyP));
    EXPECT_FALSE(game.until(inPlay).json.empty()) << "P did not resume";
    EXPECT_TRUE(game.close(xid)) << game.outcome();
}
