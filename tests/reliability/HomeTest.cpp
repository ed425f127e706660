// Homes the store cannot write to: a read-only folder and a full disk. The game still
// runs, with its defaults, says so once on standard error, and what was saved before
// is still there afterwards.
//
// Root ignores file permissions, and the tests run as root in CI, so the folders are
// made read-only or small by mounting; without the right to mount the tests skip.

#include "ReliabilityRun.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "store/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/mount.h>

using namespace reliability;

namespace {

// A mount on `where` that is taken down again however the test ends.
class Mount {
public:
    bool tmpfs(const fs::path& where, const std::string& options)
    {
        if (mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return fail(where);
        mounted = where;
        return true;
    }
    // The folder itself, from now on read-only.
    bool readOnly(const fs::path& where)
    {
        if (mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return fail(where);
        mounted = where;
        if (mount(nullptr, where.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return fail(where);
        return true;
    }
    ~Mount()
    {
        if (!mounted.empty() && umount2(mounted.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "cannot unmount " << mounted << ": " << std::strerror(errno);
    }
    std::string why;

private:
    bool fail(const fs::path& where)
    {
        why = "cannot mount on " + where.string() + " (" + std::strerror(errno) + "); this test needs to run as root";
        return false;
    }
    fs::path mounted;
};

void fillUp(const fs::path& folder)
{
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()))
        ;
}

void expectOpens(const fs::path& home)
{
    try {
        platform::SqliteDatabase raw((home / "user.db").string());
        raw.checkIntegrity();
    } catch (const platform::SqliteError& e) {
        ADD_FAILURE() << e.what();
    }
}

void expectIntact(const fs::path& home)
{
    for (const auto& entry : fs::directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    expectOpens(home);
}

// A store holding a score and an easy game, as a player left it.
void savePlayersStore(const fs::path& home)
{
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    auto store = lang::make<User>();
    store->open("Sprongle");
    store->setInt("EASY", 1);
    store->addScore("Kept", 2, 999, 1);
}

// A small disk mounted on `home`, with the player's store on it, then filled up;
// false when it cannot be mounted.
bool fullDiskUnderASavedStore(const fs::path& home, Mount& mount)
{
    fs::create_directories(home);
    if (!mount.tmpfs(home, "size=256k"))
        return false;
    savePlayersStore(home);
    fillUp(home);
    return true;
}

void expectPlayersStore(const fs::path& home)
{
    expectIntact(home);
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    auto store = lang::make<User>();
    store->open("Sprongle");
    EXPECT_EQ(store->getInt("EASY", 0), 1);
    EXPECT_EQ(store->getScore(0), 999);
    EXPECT_STREQ(store->getScoreName(0).c_str(), "Kept");
    unsetenv("SPRONGLE_HOME");
}

// The game on that home: it plays its title for a moment and ends with 0, saying
// once what is wrong with the store.
void expectGameRunsWithDefaults(const fs::path& home)
{
    GameRun game;
    game.home = home;
    game.script = Script().at(1, "dump").at(60, "dump").at(61, "quit");
    Outcome outcome = runGame(game);
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
    EXPECT_EQ(storeComplaints(outcome.err), 1) << outcome.err;
    EXPECT_NE(outcome.out.find("\"frame\":60"), std::string::npos) << outcome.out.substr(0, 300);
    EXPECT_NE(outcome.out.find("\"easy\":false"), std::string::npos) << "the defaults, not the saved easy game";
}

}  // namespace

TEST(Home, ReadOnlyFolderGivesDefaultsAndKeepsTheSavedStore)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder folder("read-only");
    const fs::path home = folder / "home";
    savePlayersStore(home);
    {
        Mount mount;
        if (!mount.readOnly(home))
            GTEST_SKIP() << mount.why;
        expectGameRunsWithDefaults(home);
    }
    expectPlayersStore(home);
}

TEST(Home, ReadOnlyEmptyFolderGivesDefaults)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder folder("read-only-empty");
    const fs::path home = folder / "home";
    fs::create_directories(home);
    Mount mount;
    if (!mount.readOnly(home))
        GTEST_SKIP() << mount.why;
    expectGameRunsWithDefaults(home);
    EXPECT_FALSE(fs::exists(home / "user.db"));
}

TEST(Home, FullDiskFromTheStartGivesDefaults)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder folder("full-disk");
    const fs::path home = folder / "home";
    fs::create_directories(home);
    Mount mount;
    if (!mount.tmpfs(home, "size=64k"))
        GTEST_SKIP() << mount.why;
    fillUp(home);
    expectGameRunsWithDefaults(home);
}

// A full disk under a store the player has: what it holds is read and shown, and what
// the run writes is kept and stored once there is room again, within the run.
TEST(Home, FullDiskUnderASavedStoreReadsItAndKeepsTheWrites)
{
    const FreshFolder folder("full-under-store");
    const fs::path home = folder / "home";
    Mount mount;
    if (!fullDiskUnderASavedStore(home, mount))
        GTEST_SKIP() << mount.why;
    {
        testing::internal::CaptureStderr();
        auto store = lang::make<User>();
        store->open("Sprongle");
        EXPECT_EQ(store->getInt("EASY", 0), 1);
        EXPECT_STREQ(store->getScoreName(0).c_str(), "Kept");
        EXPECT_EQ(store->addScore("Full", 3, 2000, 0), 0);
        fs::remove(home / "filler");
        store = nullptr;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("for this run only"), std::string::npos) << said;
    }
    expectIntact(home);
    auto store = lang::make<User>();
    store->open("Sprongle");
    EXPECT_STREQ(store->getScoreName(0).c_str(), "Full");
    EXPECT_STREQ(store->getScoreName(1).c_str(), "Kept");
    unsetenv("SPRONGLE_HOME");
}

// The disk fills up under a store in use: writes are lost (said once), the program
// goes on, and once there is room again the store opens with what it held.
TEST(Home, DiskFillingUpWhileWritingNeverDamagesTheStore)
{
    const FreshFolder folder("filling-disk");
    const fs::path home = folder / "home";
    Mount mount;
    if (!fullDiskUnderASavedStore(home, mount))
        GTEST_SKIP() << mount.why;
    Launch writer;
    writer.args = {SPRONGLE_STORE_WRITER};
    writer.set["SPRONGLE_HOME"] = home.string();
    // Killed once this many rounds of writes have returned on the full disk, however long
    // a loaded machine takes for them (a fixed time may not see a single one).
    constexpr long kRounds = 50;
    long rounds = 0;
    writer.watch = [&rounds](pid_t, const std::string& piece) {
        rounds += std::count(piece.begin(), piece.end(), '\n');
        return rounds >= kRounds;
    };
    Outcome outcome = ChildProcess::run(writer);
    EXPECT_FALSE(outcome.timedOut) << "its calls return, round after round: " << outcome;
    EXPECT_EQ(outcome.signal, SIGKILL) << "the writer goes on writing until it is killed: " << outcome;
    EXPECT_EQ(storeComplaints(outcome.err), 1) << outcome.err;
    fs::remove(home / "filler");
    expectPlayersStore(home);
}

// Homes that are there but wrong: the game plays with its defaults and says so once;
// a damaged store is kept aside for rescue, never overwritten.
TEST(Home, WrongHomesGiveDefaultsAndKeepWhatWasThere)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder dir("wrong-homes");
    // A real store cut in half, to stand for one that a failing disk damaged.
    const fs::path real = dir / "real";
    savePlayersStore(real);
    unsetenv("SPRONGLE_HOME");
    std::ifstream in(real / "user.db", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* tag;
        std::function<void(const fs::path& home)> make;
        bool keptAside;
    } cases[] = {
        {"home-is-a-file", [](const fs::path& home) { std::ofstream(home) << "not a folder"; }, false},
        {"store-is-a-folder", [](const fs::path& home) { fs::create_directories(home / "user.db"); }, false},
        {"store-is-noise",
         [](const fs::path& home) {
             fs::create_directories(home);
             std::ofstream(home / "user.db") << std::string(10000, '\x5a');
         },
         true},
        {"store-cut-in-half",
         [&](const fs::path& home) {
             fs::create_directories(home);
             std::ofstream(home / "user.db", std::ios::binary) << whole.substr(0, whole.size() / 2);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const fs::path home = dir / c.tag;
        c.make(home);
        expectGameRunsWithDefaults(home);
        if (c.keptAside) {
            int kept = 0;
            for (const auto& entry : fs::directory_iterator(home))
                kept += entry.path().filename().string().find("user.db.damaged-") == 0;
            EXPECT_EQ(kept, 1) << "the damaged store is kept aside";
            expectOpens(home);
        }
    }
}
