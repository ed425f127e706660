// The game started and quit many times in a row, headless, on one home: every run
// ends by itself with 0, leaves nothing running, and the store comes out as it went in.

#include "ReliabilityRun.h"

#include "platform/SqliteDatabase.h"
#include "store/User.h"

#include <gtest/gtest.h>

using namespace reliability;

TEST(StartQuit, ManyRunsInARowEndCleanlyAndKeepTheStore)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder dir("start-quit");
    GameRun game;
    game.home = dir / "home";
    setenv("SPRONGLE_HOME", game.home.c_str(), 1);
    {
        auto store = lang::make<User>();
        store->open("Sprongle");
        store->setInt("VOLUMEFX", 77);
        store->addScore("Keeper", 3, 4321, 0);
    }
    game.timeoutMs = 20000;
    // Half the runs quit on the first frame, half once the title has had a moment,
    // and a few by the signal a session sends when it ends.
    // 100 in the normal run of the tests (half a minute), 500 in the long form.
    const int runs = rounds(100, 500);
    for (int i = 0; i < runs && !testing::Test::HasFailure(); ++i) {
        game.script = i % 2 ? Script().at(1, "quit") : Script().at(30, "dump").at(31, "quit");
        Outcome outcome;
        if (i % 25 == 24) {
            GameRun signalled = game;
            signalled.script.reset();
            signalled.options = {"--headless"};
            // Once the game runs its own threads, it is well past the start of SDL, which
            // turns the signal into a quit; before that the signal ends it outright.
            signalled.terminateAfterMs = 100;
            signalled.terminateAtThreads = 3;
            outcome = runGame(signalled);
        } else {
            outcome = runGame(game);
        }
        ASSERT_TRUE(outcome.exitedWith(0)) << "run " << i << ": " << outcome;
        EXPECT_FALSE(outcome.leftRunning) << "run " << i;
        EXPECT_EQ(outcome.err, "") << "run " << i;
    }

    EXPECT_FALSE(fs::exists(game.home / "user.db-shm") && !fs::exists(game.home / "user.db"));
    platform::SqliteDatabase raw((game.home / "user.db").string());
    EXPECT_NO_THROW(raw.checkIntegrity());
    auto store = lang::make<User>();
    store->open("Sprongle");
    EXPECT_EQ(store->getInt("VOLUMEFX", -1), 77);
    EXPECT_EQ(store->getScore(0), 4321);
    EXPECT_STREQ(store->getScoreName(0).c_str(), "Keeper");
    unsetenv("SPRONGLE_HOME");
}
