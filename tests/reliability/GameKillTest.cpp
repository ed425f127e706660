// The real game shot down with SIGKILL while it plays a game to its end and takes the
// player's name: at a random moment of the run, or just as the name goes in. After
// every kill the store opens undamaged, every entry in it is whole, and a name whose
// entry the game had finished (the dump after Enter came out) is there.

#include "SeededGame.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "store/User.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

using namespace reliability;

namespace {

// Frames a run killed at the name plays on after the entry: many seconds of play.
constexpr int kPlayOnFrames = 200000;

}  // namespace

TEST(GameKill, AKilledGameNeverLosesOrBreaksAFinishedScore)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder dir("game-kill");
    GameRun game;
    game.home = dir / "home";
    game.options = {"--seed", std::to_string(kSeed)};
    const Script play = seededPlay(game);
    ASSERT_FALSE(play.empty());

    using Clock = std::chrono::steady_clock;
    const std::string marker = Dump::frameMarker(kNameFrame);
    const std::string finishedMarker = Dump::frameMarker(kNameFrame + 2);
    Clock::duration entryTook = std::chrono::milliseconds(10);
    long runTookMs = 700;
    std::mt19937 random(1218);
    const int kills = rounds(30, 300);
    int finishedSeen = 0, killedAtTheName = 0;
    // Of the kills at the name: those that came after the entry was stored, and before.
    int storedBeforeTheKill = 0, lostWithTheKill = 0;
    int score = -1;
    for (int round = 0; round < kills && !testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = "R" + std::to_string(round);
        // The first round runs to its end, to learn the score the game gives and how long
        // the run and the name's entry take on this machine and build.
        const bool atTheName = round > 0 && random() % 2 == 0;
        // A kill at the name must find the game still there, however late a busy
        // machine lets this process see the marker: that run goes on long after the
        // entry, and only the kill ends it.
        const int quitFrame = atTheName ? kNameFrame + kPlayOnFrames : kNameFrame + 3;
        game.script = nameEntryScript(play, name, quitFrame);
        const auto entryMicros = std::chrono::duration_cast<std::chrono::microseconds>(entryTook).count();
        const long delayMicros = static_cast<long>(random() % (2 * entryMicros + 1000));
        game.timeoutMs = 60000;
        game.watch = nullptr;
        if (round == 0) {
            game.watch = [&, seen = std::string(), markedAt = Clock::time_point()](pid_t, const std::string& piece) mutable {
                seen += piece;
                if (markedAt == Clock::time_point() && seen.find(marker) != std::string::npos)
                    markedAt = Clock::now();
                if (markedAt != Clock::time_point() && seen.find(finishedMarker) != std::string::npos)
                    entryTook = Clock::now() - markedAt;
                return false;
            };
        } else if (!atTheName) {
            game.timeoutMs = 5 + static_cast<int>(random() % runTookMs);
        } else {
            // Half of the kills at the name race the entry; the others come just after the
            // game has said the entry is done, where a lost name would be a lost finished
            // score. Those are there however slow a busy machine makes the entry.
            const std::string awaited = random() % 2 == 0 ? marker : finishedMarker;
            game.watch = [&, awaited, seen = std::string()](pid_t, const std::string& piece) mutable {
                seen += piece;
                if (seen.find(awaited) == std::string::npos)
                    return false;
                std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
                return true;
            };
        }
        const auto runStart = Clock::now();
        Outcome outcome = runGame(game);
        const Dump finished = Dump::ofFrame(outcome.out, kNameFrame + 2);
        if (round == 0) {
            ASSERT_TRUE(outcome.exitedWith(0)) << outcome;
            score = finished.number("score");
            ASSERT_GT(score, 0) << "the hinted move scores, so the name is asked for";
            runTookMs = std::max<long>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - runStart).count());
        } else if (atTheName) {
            EXPECT_TRUE(outcome.signal == SIGKILL && !outcome.timedOut) << outcome;
            killedAtTheName += outcome.signal == SIGKILL && !outcome.timedOut;
        } else {
            // A kill sent as the run ends by itself may come too late to matter.
            EXPECT_TRUE(outcome.signal == SIGKILL || (outcome.signal == 0 && outcome.exitCode == 0)) << outcome;
        }
        EXPECT_EQ(outcome.err.find("damaged"), std::string::npos) << outcome.err;
        finishedSeen += !finished.json.empty();

        for (const auto& entry : fs::directory_iterator(game.home))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        if (fs::exists(game.home / "user.db")) {
            try {
                platform::SqliteDatabase raw((game.home / "user.db").string());
                raw.checkIntegrity();
            } catch (const platform::SqliteError& e) {
                ADD_FAILURE() << e.what();
            }
        }
        setenv("SPRONGLE_HOME", game.home.c_str(), 1);
        auto store = lang::make<User>();
        store->open("Sprongle");
        bool found = false;
        int entries = 0;
        for (int i = 0; store->getScore(i) >= 0; ++i, ++entries) {
            const std::string entryName = store->getScoreName(i).c_str();
            EXPECT_EQ(store->getScore(i), score) << "entry " << i;
            EXPECT_EQ(store->getScoreLevel(i), 1) << "entry " << i;
            EXPECT_EQ(entryName[0], 'R') << "entry " << i;
            found = found || entryName == name;
        }
        if (!finished.json.empty()) {
            EXPECT_TRUE(found) << "the game had stored " << name << " before it was killed";
        }
        if (atTheName && outcome.signal == SIGKILL)
            ++(found ? storedBeforeTheKill : lostWithTheKill);
        // Keep room in the table, so that every round's score enters it.
        if (entries >= User::kTableSize - 1)
            store->clearAllScores();
        store = nullptr;
        unsetenv("SPRONGLE_HOME");
    }
    EXPECT_GT(finishedSeen, 1);
    EXPECT_GT(killedAtTheName, kills / 5);
    std::printf("%d kills at the name: %d after the entry was stored, %d before\n", killedAtTheName,
                storedBeforeTheKill, lostWithTheKill);
}
