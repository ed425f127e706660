// The real game sharing its store: a second copy of the game in the same home,
// another program holding the store locked, and a store far larger than the game
// ever writes. No score is lost, the game never stops to wait, and what cannot be
// saved in the end is said.

#include "SeededGame.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "store/User.h"

#include <gtest/gtest.h>


using namespace reliability;

namespace {

// More memory than this above a run on a new store means the sets were all kept.
constexpr long kMemorySlackKb = 32 * 1024;

// The score table as the store holds it now: names and scores, best first.
std::vector<std::pair<std::string, int>> storedTable(const fs::path& home)
{
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    auto store = lang::make<User>();
    store->open("Sprongle");
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; store->getScore(i) >= 0; ++i)
        rows.emplace_back(store->getScoreName(i).c_str(), store->getScore(i));
    unsetenv("SPRONGLE_HOME");
    return rows;
}

// A player's store with one score and a setting in it.
void savePlayersStore(const fs::path& home)
{
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    {
        auto store = lang::make<User>();
        store->open("Sprongle");
        store->addScore("Kept", 1, 1, 0);
        store->setInt("EASY", 0);
    }
    unsetenv("SPRONGLE_HOME");
}

// Another program's lock on the store: as sqlite3 holds it after BEGIN IMMEDIATE on
// the game's own write-ahead-log file, or after BEGIN EXCLUSIVE on a file in the
// older rollback-journal mode (which keeps readers out too); and while it creates a
// file that is not there yet.
enum class Lock { Wal, Journal, Creating };

class LockHolder {
public:
    explicit LockHolder(const fs::path& home, Lock kind = Lock::Wal) : db((home / "user.db").string())
    {
        if (kind == Lock::Wal) {
            db.execute("BEGIN IMMEDIATE");
            return;
        }
        db.execute("PRAGMA journal_mode=DELETE");
        db.execute("BEGIN EXCLUSIVE");
        if (kind == Lock::Creating)
            db.execute("CREATE TABLE other(x)");
    }
    ~LockHolder() { release(); }
    void release()
    {
        if (held)
            db.execute("ROLLBACK");
        held = false;
    }

private:
    platform::SqliteDatabase db;
    bool held = true;
};

class SharedStore : public testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_GAME();
        game.home = dir / "home";
        play = seededPlay(game);
        ASSERT_FALSE(play.empty());
        game.options = {"--seed", std::to_string(kSeed)};
        // The score the seeded game gives, from a run of its own.
        GameRun alone = game;
        alone.home = dir / "alone";
        alone.script = nameEntryScript(play, "X", kNameFrame + 3);
        const Outcome outcome = runGame(alone);
        ASSERT_TRUE(outcome.exitedWith(0)) << outcome;
        score = Dump::ofFrame(outcome.out, kNameFrame + 2).number("score");
        ASSERT_GT(score, 1);
        aloneRssKb = outcome.maxRssKb;
    }

    const FreshFolder dir{"shared-store"};
    GameRun game;
    Script play;
    int score = 0;
    long aloneRssKb = 0;
};

}  // namespace

// Both copies read the table at their start, before either has played: the second
// one to save must not write over the first one's score.
TEST_F(SharedStore, TwoCopiesAtOnceBothKeepTheirScore)
{
    // The first copy opens its store and reads the table, then, still on the title,
    // writes more dumps than a pipe holds (even one grown to its 1 MB limit) and so
    // stands still until this process reads them: only once the second copy has
    // played a whole game and saved its score does it go on to play and save.
    GameRun first = game;
    Script stall = Script().at(1, "dump");
    for (int i = 0; i < 1000; ++i)
        stall.at(2, "dump");
    first.script = stall.add(nameEntryScript(play, "FIRST", kNameFrame + 3));
    first.timeoutMs = 180000;
    Outcome second;
    first.watch = [&, seen = std::string(), done = false](pid_t, const std::string& piece) mutable {
        seen += piece;
        if (!done && seen.find(Dump::frameMarker(1)) != std::string::npos) {
            done = true;
            GameRun other = game;
            other.script = nameEntryScript(play, "SECOND", kNameFrame + 3);
            second = runGame(other);
        }
        return false;
    };
    const Outcome outcome = runGame(first);
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
    EXPECT_TRUE(second.exitedWith(0)) << second;
    EXPECT_EQ(storeComplaints(outcome.err + second.err), 0) << outcome.err << second.err;
    const auto rows = storedTable(game.home);
    ASSERT_EQ(rows.size(), 2u);
    // Equal scores: the one stored first stays ahead.
    EXPECT_EQ(rows[0], std::make_pair(std::string("SECOND"), score));
    EXPECT_EQ(rows[1], std::make_pair(std::string("FIRST"), score));
}

// Another program holds the store from before the start until the game has played
// on well past the name: frames go on all the while, and once the lock is gone the
// score and the settings written meanwhile are stored. The rollback-journal lock and
// the file being created keep even the reading out: the game once waited five
// seconds at the start, then played on a store in memory and lost the score.
TEST_F(SharedStore, ALockedStoreStopsNothingAndLosesNothing)
{
    const struct {
        const char* tag;
        Lock lock;
    } cases[] = {{"write-ahead log", Lock::Wal}, {"rollback journal", Lock::Journal}, {"not yet created", Lock::Creating}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameRun run = game;
        run.home = dir / (std::string("locked-") + std::to_string(int(c.lock)));
        fs::create_directories(run.home);
        if (c.lock != Lock::Creating)
            savePlayersStore(run.home);
        LockHolder lock(run.home, c.lock);
        constexpr int kLastDump = kNameFrame + 2 + 400;
        run.script = nameEntryScript(play, "LOCKED", kLastDump + 1, 100);
        run.timeoutMs = 120000;
        run.watch = [&, seen = std::string()](pid_t, const std::string& piece) mutable {
            seen += piece;
            if (seen.find(Dump::frameMarker(kLastDump)) != std::string::npos)
                lock.release();
            return false;
        };
        const Outcome outcome = runGame(run);
        lock.release();
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        for (int frame = kNameFrame + 2; frame <= kLastDump; frame += 100)
            EXPECT_NE(Dump::ofFrame(outcome.out, frame).json, "")
                << "frame " << frame << " came while the store was locked";
        EXPECT_EQ(storeComplaints(outcome.err), 0) << outcome.err;
        const auto rows = storedTable(run.home);
        ASSERT_EQ(rows.size(), c.lock == Lock::Creating ? 1u : 2u);
        EXPECT_EQ(rows[0], std::make_pair(std::string("LOCKED"), score));
        if (c.lock != Lock::Creating) {
            EXPECT_EQ(rows[1], std::make_pair(std::string("Kept"), 1));
        }
        // The volumes the options panel writes while the game loads.
        setenv("SPRONGLE_HOME", run.home.c_str(), 1);
        auto store = lang::make<User>();
        store->open("Sprongle");
        EXPECT_EQ(store->getInt("VOLUMEFX", -1), 255);
        unsetenv("SPRONGLE_HOME");
    }
}

// A lock that outlasts the game: it ends as usual after a last wait for the store,
// says which score it could not save and where, and leaves the store as it was.
TEST_F(SharedStore, AStoreLockedPastTheEndIsSaidAndLeftWhole)
{
    savePlayersStore(game.home);
    LockHolder lock(game.home);
    game.script = nameEntryScript(play, "LATE", kNameFrame + 3);
    game.timeoutMs = 120000;
    const Outcome outcome = runGame(game);
    lock.release();
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
    const std::string lost = "the high score " + std::to_string(score) + " of LATE";
    EXPECT_NE(outcome.err.find(lost), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find((game.home / "user.db").string() + " locked"), std::string::npos) << outcome.err;
    const auto rows = storedTable(game.home);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::make_pair(std::string("Kept"), 1));
}

// A million score sets (the game writes ten): the game starts, plays and saves as
// with a small store, taking no more memory for them, and the table it leaves has
// ten entries, the new one first.
TEST_F(SharedStore, AMillionScoreSetsAreNoSlowerThanTen)
{
    savePlayersStore(game.home);
    {
        platform::SqliteDatabase raw((game.home / "user.db").string());
        platform::SqliteStatement fill(
            raw, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 1000000)"
                 " INSERT OR REPLACE INTO entries(key, name, kind, data)"
                 " SELECT 'Software\\Orvantile\\Sprongle', 'SCORE' || i, 1, 1 FROM n");
        fill.run();
    }
    game.script = nameEntryScript(play, "MILLION", kNameFrame + 3);
    // Only a guard against a hang: the memory tells whether the sets were all read.
    game.timeoutMs = 120000;
    const Outcome outcome = runGame(game);
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
    EXPECT_LE(outcome.maxRssKb, aloneRssKb + kMemorySlackKb)
        << "the run took " << outcome.maxRssKb / 1024 << " MB, one on a new store " << aloneRssKb / 1024 << " MB";
    const auto rows = storedTable(game.home);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(User::kTableSize));
    EXPECT_EQ(rows[0], std::make_pair(std::string("MILLION"), score));
    EXPECT_EQ(rows[1], std::make_pair(std::string("Kept"), 1));
    EXPECT_EQ(rows[9].second, 1);
}
