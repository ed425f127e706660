// The game started with the session, beside a window manager still starting: the
// manager takes the screen over just as the game asks for its window to be shown,
// and drops that request. The window must come up all the same, not leave the
// game waiting for it for ever.

#include "support/BuiltGame.h"
#include "support/Command.h"
#include "support/DroppingWindowManager.h"
#include "support/FreshFolder.h"
#include "support/OwnXServer.h"
#include "support/RunningProgram.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

TEST(XLateWindowManagerTest, TheWindowComesUpWhenTheManagerDropsTheFirstRequestToShowIt)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game and its content are not built";
    if (!support::Command::run("command -v Xvfb").exitedWith(0))
        GTEST_SKIP() << "no Xvfb for a window manager of the test's own";
    support::OwnXServer server;
    ASSERT_TRUE(server.up()) << "Xvfb did not start";
    support::DroppingWindowManager manager(server.display());
    ASSERT_TRUE(manager.running()) << "could not take over the screen of " << server.display();

    const support::FreshFolder folder{"home"};
    support::RunningProgram game(server.game(folder.path()));
    const bool shown = support::waitFor(
        [&] {
            return game.ended() ||
                   support::Command::run("DISPLAY=" + server.display() + " xwininfo -name Sprongle").out.find(
                       "IsViewable") != std::string::npos;
        },
        std::chrono::seconds(45), std::chrono::milliseconds(50));
    if (!shown || game.ended()) {
        // Left waiting for its window, it would not end when asked.
        game.stop();
        FAIL() << "the game's window did not come up: " << game.outcome();
    }
    EXPECT_GE(manager.dropped(), 1) << "the manager was never asked to show a window";
    EXPECT_GT(manager.mapRequests(), manager.dropped()) << "nobody asked again";
    game.terminate();
    const support::Outcome& ended = game.outcome();
    EXPECT_FALSE(ended.timedOut) << ended;
}
