// The store against SIGKILL: a writer is shot down at random moments, again and again,
// in one home. After every kill the store must open without being found damaged, hold
// every score and setting whose write had returned, and hold each score whole.

#include "ReliabilityRun.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "store/User.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

using namespace reliability;

namespace {

// The last number the writer reported, or -1.
int lastReported(const std::string& out)
{
    const std::size_t end = out.rfind('\n');
    if (end == std::string::npos)
        return -1;
    const std::size_t start = out.rfind('\n', end - 1);
    return std::stoi(out.substr(start == std::string::npos ? 0 : start + 1, end));
}

bool anyDamagedCopy(const fs::path& home)
{
    for (const auto& entry : fs::directory_iterator(home))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            return true;
    return false;
}

// Checks the store after a kill; `acknowledged` is the highest round the writer
// finished, over every run so far, and `atMost` the highest it can have stored.
// Answers the best score found.
int checkStore(const fs::path& home, int acknowledged, int atMost, int round)
{
    SCOPED_TRACE("after kill " + std::to_string(round));
    EXPECT_FALSE(anyDamagedCopy(home)) << "the store was found damaged and moved aside";
    if (fs::exists(home / "user.db")) {
        try {
            platform::SqliteDatabase raw((home / "user.db").string());
            raw.checkIntegrity();
        } catch (const platform::SqliteError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // The store says on standard error when it finds the file damaged or cannot open it.
    testing::internal::CaptureStderr();
    auto store = lang::make<User>();
    store->open("Sprongle");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "") << "the store opened with a complaint";
    const int best = store->getScore(0);
    EXPECT_GE(best, acknowledged) << "a score whose write had returned is gone";
    EXPECT_LE(best, atMost);
    for (int i = 0; i < User::kTableSize && best - i >= 0; ++i) {
        const int score = best - i;
        EXPECT_EQ(store->getScore(i), score) << "entry " << i;
        EXPECT_EQ(std::string(store->getScoreName(i).c_str()), "P" + std::to_string(score)) << "entry " << i;
        EXPECT_EQ(store->getScoreLevel(i), score % 100) << "entry " << i;
        EXPECT_EQ(store->getScoreSetting("", i), score % 7) << "entry " << i;
    }
    if (acknowledged >= 0) {
        const int last = store->getInt("LAST", -1);
        EXPECT_GE(last, acknowledged);
        EXPECT_LE(last, best);
        const int text = std::atoi(store->getString("Writer\\Last", "-1").c_str());
        EXPECT_GE(text, acknowledged);
        EXPECT_LE(text, best);
    }
    return best;
}

}  // namespace

TEST(StoreKill, EveryFinishedWriteSurvivesAKillAtAnyMoment)
{
    const FreshFolder folder("store-kill");
    const fs::path home = folder.path();
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    std::mt19937 random(20261218);
    int acknowledged = -1;
    int best = -1;
    const int kills = rounds(200, 2000);
    int killedMidway = 0;
    for (int round = 0; round < kills && !testing::Test::HasFailure(); ++round) {
        // Half the kills come at a random moment from the start (opening the store
        // included), half after a random number of finished rounds.
        const bool byTime = random() % 2 == 0;
        const int after = static_cast<int>(random() % (byTime ? 30 : 40)) + (byTime ? 0 : 1);
        const int extraMicros = static_cast<int>(random() % 3000);
        Launch launch;
        launch.args = {SPRONGLE_STORE_WRITER};
        launch.timeoutMs = 20000;
        int seen = 0;
        if (byTime) {
            // The time limit is the kill; the writer may not have said anything yet.
            launch.timeoutMs = after + 1;
        } else {
            launch.watch = [&](pid_t, const std::string& piece) {
                for (char c : piece)
                    seen += c == '\n';
                if (seen < after)
                    return false;
                std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
                return true;
            };
        }
        Outcome outcome = ChildProcess::run(launch);
        ASSERT_TRUE(outcome.signal == SIGKILL) << outcome;
        EXPECT_EQ(outcome.err.find("damaged"), std::string::npos) << outcome.err;
        killedMidway += outcome.out.empty() ? 0 : 1;
        acknowledged = std::max(acknowledged, lastReported(outcome.out));
        // The run went on from the best stored score, and its last round may have been
        // stored and killed before it could say so. (On a busy machine several runs in
        // a row may each end so, without a word from any of them.)
        const int atMost = std::max(best, lastReported(outcome.out)) + 1;
        best = checkStore(home, acknowledged, atMost, round);
    }
    EXPECT_GT(killedMidway, kills / 4) << "most kills should land while the writer writes";
    unsetenv("SPRONGLE_HOME");
}
