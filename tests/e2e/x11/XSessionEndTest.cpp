// The session ends while the game has writes waiting for a store another program
// holds: the game must not open a box that nobody will answer (it once waited for a
// click 40 s after SIGTERM, and its box outlived it when it was killed). It says on
// standard error what was not saved and ends within the few seconds a session gives.

#include "platform/SqliteDatabase.h"
#include "runtime/Ref.h"
#include "store/User.h"

#include "support/BuiltGame.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/OwnXServer.h"
#include "support/RunningProgram.h"
#include "support/WaitFor.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

TEST(XSessionEndTest, ASignalWithWritesWaitingEndsTheGameWithoutABox)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game and its content are not built";
    if (!support::Command::run("command -v Xvfb").exitedWith(0))
        GTEST_SKIP() << "no Xvfb";
    support::OwnXServer server;
    ASSERT_TRUE(server.up()) << "Xvfb did not start";
    const support::FreshFolder folder{"home"};
    // The player's store, then another program's write lock on it for the whole run.
    setenv("SPRONGLE_HOME", folder.path().c_str(), 1);
    lang::make<User>()->open("Sprongle");
    unsetenv("SPRONGLE_HOME");
    platform::SqliteDatabase other((folder.path() / "user.db").string());
    other.execute("BEGIN IMMEDIATE");

    support::RunningProgram game(server.game(folder.path()));
    setenv("DISPLAY", server.display().c_str(), 1);
    support::XDisplay x;
    ASSERT_TRUE(x.open());
    // The game on the screen, its options read and written while it loads.
    ASSERT_TRUE(support::waitFor([&] { return game.ended() || x.countWindowsNamed("Sprongle") == 1; },
                                 std::chrono::seconds(45), std::chrono::milliseconds(50)))
        << game.outcome();
    ASSERT_FALSE(game.ended()) << game.outcome();
    std::this_thread::sleep_for(std::chrono::seconds(2));

    const auto asked = std::chrono::steady_clock::now();
    game.terminate();
    int most = 1;
    support::waitFor(
        [&] {
            most = std::max(most, x.countWindowsNamed("Sprongle"));
            return game.ended();
        },
        std::chrono::seconds(30), std::chrono::milliseconds(20));
    const auto took = std::chrono::steady_clock::now() - asked;
    if (!game.ended())
        game.stop();
    const support::Outcome& ended = game.outcome();
    EXPECT_LT(took, std::chrono::seconds(8)) << ended;
    EXPECT_EQ(most, 1) << "a second window (a message box) came up";
    EXPECT_FALSE(ended.leftRunning) << ended;
    EXPECT_NE(ended.err.find("so these were not saved:"), std::string::npos) << ended;
    unsetenv("DISPLAY");
}
