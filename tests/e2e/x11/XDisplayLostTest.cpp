// The X server goes away under a running game (it was stopped, the session
// ended): the game must end by itself and say why, not live on without a display.

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/OwnXServer.h"
#include "support/RunningProgram.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

TEST(XDisplayLostTest, TheGameEndsAndSaysSoWhenItsDisplayGoesAway)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game and its content are not built";
    if (!support::Command::run("command -v Xvfb").exitedWith(0))
        GTEST_SKIP() << "no Xvfb to stop under the game";
    support::OwnXServer server;
    ASSERT_TRUE(server.up()) << "Xvfb did not start";
    const std::string display = server.display();

    // A window manager where there is one: the game's window then goes through
    // the steps a desktop makes it go through, and closing it waits on the server.
    std::unique_ptr<support::RunningProgram> wm;
    if (support::Command::run("command -v openbox").exitedWith(0)) {
        support::Launch openbox;
        openbox.args = {"openbox"};
        openbox.set = {{"DISPLAY", display}};
        openbox.capture = false;
        openbox.timeoutMs = 300000;
        wm = std::make_unique<support::RunningProgram>(openbox);
        // A window shown before the manager has taken the screen over is never mapped.
        ASSERT_TRUE(support::waitFor(
            [&] {
                return support::Command::run("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK")
                           .out.find("window id") != std::string::npos;
            },
            std::chrono::seconds(60), std::chrono::milliseconds(50)))
            << "openbox did not take over the screen";
    }

    const support::FreshFolder folder{"home"};
    support::RunningProgram game(server.game(folder.path()));
    const bool up = support::waitFor(
        [&] {
            if (game.ended())
                return true;
            // Past its loading screen, with the threads that draw the game running.
            std::error_code error;
            const auto tasks = std::distance(
                fs::directory_iterator("/proc/" + std::to_string(game.pid()) + "/task", error), {});
            return !error && tasks >= 5 &&
                   support::Command::run("DISPLAY=" + display + " xwininfo -name Sprongle").out.find("IsViewable") !=
                       std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(50));
    if (!up || game.ended()) {
        game.stop();
        const support::Outcome& o = game.outcome();
        FAIL() << "the game's window did not come up on " << display << ": " << o;
    }

    server.terminate();
    const support::Outcome& ended = game.outcome();
    EXPECT_FALSE(ended.timedOut) << "the game lived on without its display";
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_NE(ended.err.find("the display " + display + " went away"), std::string::npos) << ended.err;
}
