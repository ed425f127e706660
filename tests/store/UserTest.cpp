#include "resources/TempDir.h"

#include "platform/CodePage.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "runtime/BooleanArray.h"
#include "runtime/ObjectArray.h"
#include "runtime/Ref.h"
#include "store/StoredScores.h"
#include "store/User.h"
#include "store/UserDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const lang::String kProduct("Sprongle");
const std::string kRoot = "Software\\Orvantile\\Sprongle";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test has a home of its own, as a player's first start would.
class UserStore : public testing::Test {
protected:
    void SetUp() override { setenv("SPRONGLE_HOME", home.path().c_str(), 1); }
    void TearDown() override { unsetenv("SPRONGLE_HOME"); }

    static lang::Ref<User> openUser()
    {
        auto user = lang::make<User>();
        user->open(kProduct);
        return user;
    }
    std::string dbPath() const { return home.file(UserDatabase::kFileName); }

    TempDir home;
};

// Another program holding the store's write lock, as sqlite3 in a shell does after
// BEGIN IMMEDIATE, until release().
class LockHolder {
public:
    explicit LockHolder(const std::string& path) : db(path) { db.execute("BEGIN IMMEDIATE"); }
    ~LockHolder() { release(); }
    void release()
    {
        if (held)
            db.execute("ROLLBACK");
        held = false;
    }
    platform::SqliteDatabase db;

private:
    bool held = true;
};

// The kept writes go in on the store's own thread once the lock is gone: true when
// the integer value is in the file. The limit only keeps a broken store from
// hanging the test.
bool waitUntilStored(const std::string& path, const char* name, int value)
{
    platform::SqliteDatabase raw(path);
    for (int i = 0; i < 3000; ++i) {
        platform::SqliteStatement read(raw, "SELECT data FROM entries WHERE name = ?1");
        read.bind(1, std::string(name));
        if (read.step() && read.integer(0) == value)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct Row {
    const char* name;
    int score;
};

void expectTable(User& user, const lang::String& mode, const std::vector<Row>& rows)
{
    for (std::size_t i = 0; i <= rows.size(); ++i) {
        const int at = static_cast<int>(i);
        if (i == rows.size()) {
            EXPECT_EQ(user.getScore(mode, at), -1) << "nothing after row " << i;
            break;
        }
        EXPECT_STREQ(user.getScoreName(mode, at).c_str(), rows[i].name) << "row " << i;
        EXPECT_EQ(user.getScore(mode, at), rows[i].score) << "row " << i;
    }
}

TEST_F(UserStore, FreshStoreGivesEveryDefault)
{
    const auto user = openUser();
    EXPECT_TRUE(std::filesystem::exists(dbPath()));
    EXPECT_EQ(user->getInt("EASY", 0), 0);
    EXPECT_EQ(user->getInt("VOLUMEMUSIC", 255), 255);
    EXPECT_STREQ(user->getString("VISITURL", "https://example.org/").c_str(), "https://example.org/");
    EXPECT_EQ(user->getScore("", 0), -1);
    EXPECT_STREQ(user->getScoreName("", 0).c_str(), "");
    EXPECT_EQ(user->getScoreLevel(3), 0);
    EXPECT_EQ(user->getScoreSetting("hard", 0), 0);
    lang::BooleanArray bytes;
    EXPECT_FALSE(user->getBinary("BLOB", bytes));
}

TEST_F(UserStore, ValuesLastAcrossANewUser)
{
    {
        const auto user = openUser();
        user->setInt("VOLUMEFX", 17);
        user->setString("VISITURL", "https://sprongle.example/");
        lang::BooleanArray bytes;
        bytes.setLength(3);
        bytes.elements()[0] = 0;
        bytes.elements()[1] = 200;
        bytes.elements()[2] = 9;
        user->setBinary("BLOB", bytes);
        user->setBinary("EMPTY", lang::BooleanArray());
    }
    const auto user = openUser();
    EXPECT_EQ(user->getInt("volumefx", 0), 17);
    EXPECT_STREQ(user->getString("VisitUrl", "").c_str(), "https://sprongle.example/");
    lang::BooleanArray bytes;
    ASSERT_TRUE(user->getBinary("BLOB", bytes));
    ASSERT_EQ(bytes.length(), 3);
    EXPECT_EQ(bytes.elements()[1], 200);
    EXPECT_TRUE(user->getBinary("EMPTY", bytes));
    EXPECT_EQ(bytes.length(), 0);
}

TEST_F(UserStore, AValueOfAnotherKindReadsAsTheDefault)
{
    const auto user = openUser();
    user->setString("TEXT", "12");
    user->setInt("NUMBER", 12);
    user->setString("LONGEST", std::string(User::kMaxText, 'x').c_str());
    user->setString("TOOLONG", std::string(User::kMaxText + 1, 'x').c_str());
    lang::BooleanArray bytes;
    EXPECT_EQ(user->getInt("TEXT", -5), -5);
    EXPECT_STREQ(user->getString("NUMBER", "none").c_str(), "none");
    EXPECT_FALSE(user->getBinary("NUMBER", bytes));
    EXPECT_EQ(user->getString("LONGEST", "").length(), User::kMaxText);
    EXPECT_STREQ(user->getString("TOOLONG", "absent").c_str(), "absent");

    // A write of another kind replaces the value, under the name's first spelling.
    user->setInt("text", 3);
    EXPECT_EQ(user->getInt("TEXT", 0), 3);
    EXPECT_STREQ(user->getString("Text", "gone").c_str(), "gone");
}

TEST_F(UserStore, ABackslashNamesASubKey)
{
    const auto user = openUser();
    user->setString("Images\\Logo", "logo2.png");
    user->setInt("Images\\Deep\\Size", 4);
    user->setInt("Other\\X", 1);
    EXPECT_STREQ(user->getString("IMAGES\\logo", "").c_str(), "logo2.png");
    EXPECT_STREQ(user->getString("Logo", "root").c_str(), "root");

    platform::SqliteDatabase raw(dbPath());
    platform::SqliteStatement row(raw, "SELECT key, name FROM entries WHERE kind = 2");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), kRoot + "\\Images");
    EXPECT_EQ(row.text(1), "Logo");

    lang::ObjectArray names;
    user->getSubKeys(names);
    ASSERT_EQ(names.length(), 2);
    EXPECT_STREQ(names.get(0)->toString().c_str(), "Images");
    EXPECT_STREQ(names.get(1)->toString().c_str(), "Other");
    for (int i = 0; i < names.length(); ++i)
        names.get(i)->release();
}

TEST_F(UserStore, RemoveTakesTheValueElseTheSubKey)
{
    const auto user = openUser();
    user->setInt("Images", 1);
    user->setInt("Images\\A", 2);
    user->setInt("Images\\Deep\\B", 3);
    user->remove("IMAGES");
    EXPECT_EQ(user->getInt("Images", 0), 0);
    EXPECT_EQ(user->getInt("Images\\A", 0), 2);
    user->remove("images");
    EXPECT_EQ(user->getInt("Images\\A", 0), 0);
    EXPECT_EQ(user->getInt("Images\\Deep\\B", 0), 0);
    user->remove("nothing");
}

TEST_F(UserStore, BeforeOpenReadsGiveDefaultsAndWritesAreDropped)
{
    {
        const auto user = lang::make<User>();
        user->setInt("EASY", 1);
        EXPECT_EQ(user->getInt("EASY", 7), 7);
        EXPECT_EQ(user->addScore("early", 1, 100, 0), 0);
    }
    const auto user = openUser();
    EXPECT_EQ(user->getInt("EASY", 0), 0);
    EXPECT_EQ(user->getScore(0), -1);
}

TEST_F(UserStore, StoredScoresStopAtTheFirstMissingNumber)
{
    {
        const auto user = openUser();
        for (int n : {0, 1, 3}) {
            user->setInt(("SCORE" + std::to_string(n)).c_str(), 100 - n);
            user->setString(("SCORENAME" + std::to_string(n)).c_str(), ("p" + std::to_string(n)).c_str());
        }
        user->setString("SCOREMODE1", "hard");
        user->setInt("LEVEL0", 4);
    }
    const auto user = openUser();
    EXPECT_EQ(user->getScore(0), 100);
    EXPECT_EQ(user->getScoreLevel(0), 4);
    EXPECT_EQ(user->getScore(1), -1);
    EXPECT_STREQ(user->getScoreName("hard", 0).c_str(), "p1");
    EXPECT_EQ(user->getScore("hard", 1), -1);
}

TEST_F(UserStore, AddingScores)
{
    {
        const auto user = openUser();
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(user->addScore(("p" + std::to_string(i)).c_str(), i, i * 10, 1), 0);
        EXPECT_EQ(user->getScore(10), 10);
        EXPECT_EQ(user->addScore("tie", 3, 110, 0), 1);
        EXPECT_EQ(user->addScore("low", 3, 5, 0), -1);
        // An eleventh entry is in memory, but only the ten shown places take a score.
        EXPECT_EQ(user->addScore("eleventh", 3, 15, 0), -1);
        EXPECT_EQ(user->addScore("other mode", "easy", 1, 1, 2), 0);
    }
    const auto user = openUser();
    const int expected[] = {110, 110, 100, 90, 80, 70, 60, 50, 40, 30};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(user->getScore(i), expected[i]) << i;
    EXPECT_STREQ(user->getScoreName(0).c_str(), "p11");
    EXPECT_STREQ(user->getScoreName(1).c_str(), "tie");
    EXPECT_EQ(user->getScoreLevel(0), 11);
    EXPECT_EQ(user->getScoreSetting("", 0), 1);
    EXPECT_EQ(user->getScore(10), -1);
    EXPECT_STREQ(user->getScoreName("easy", 0).c_str(), "other mode");
    EXPECT_EQ(user->getScoreSetting("easy", 0), 2);
}

// A name in the player's own letters is stored as UTF-8 and reads the same in every
// language whose code page has them, and as near as can be in the others; a name stored
// by an earlier version (8-bit) reads as it did; and a copy playing in another language
// leaves the names it cannot show untouched when it adds its own.
TEST_F(UserStore, NamesInTheirOwnLettersReadInEveryLanguage)
{
    const int before = platform::CodePage::current();
    {
        const auto user = openUser();
        user->setInt("SCORE0", 900);
        user->setString("SCORENAME0", "Zo\xE9");
    }
    platform::CodePage::set(platform::CodePage::kCentral);
    openUser()->addScore("\xA3ukasz", 1, 500, 0);
    {
        platform::SqliteDatabase raw(dbPath());
        platform::SqliteStatement row(raw, "SELECT data FROM entries WHERE name = 'SCORENAME1'");
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(0), "\xC5\x81ukasz");
    }
    platform::CodePage::set(platform::CodePage::kWestern);
    openUser()->addScore("J\xFCrgen", 1, 700, 0);

    const struct {
        int page;
        const char* names[3];
    } cases[] = {
        {platform::CodePage::kWestern, {"Zo\xE9", "J\xFCrgen", "Lukasz"}},
        {platform::CodePage::kCentral, {"Zo\xE9", "J\xFCrgen", "\xA3ukasz"}},
    };
    for (const auto& c : cases) {
        platform::CodePage::set(c.page);
        const auto user = openUser();
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(user->getScoreName(i).c_str(), c.names[i]) << c.page << " row " << i;
    }
    platform::CodePage::set(before);
}

// Two copies of the game open at once, each with the table it read at its start:
// what each adds goes into the table as stored at that moment.
TEST_F(UserStore, TwoCopiesAddingScoresKeepEveryOne)
{
    {
        const auto first = openUser();
        const auto second = openUser();
        EXPECT_EQ(first->addScore("A", 1, 500, 0), 0);
        EXPECT_EQ(second->addScore("B", 2, 300, 0), 0);
        EXPECT_EQ(second->addScore("H", "hard", 1, 70, 1), 0);
        EXPECT_EQ(first->addScore("C", 1, 100, 0), 1);
        // Equal to the other copy's B: goes after it.
        EXPECT_EQ(first->addScore("D", 1, 300, 0), 1);
        // Each copy shows what it knew and added.
        EXPECT_EQ(second->getScore(1), -1);
    }
    const auto user = openUser();
    expectTable(*user, "", {{"A", 500}, {"B", 300}, {"D", 300}, {"C", 100}});
    expectTable(*user, "hard", {{"H", 70}});
    EXPECT_EQ(user->getScoreLevel(1), 2);
}

TEST_F(UserStore, AFullTableKeepsTheTenBestOfBothCopies)
{
    {
        const auto first = openUser();
        const auto second = openUser();
        for (int i = 1; i <= 10; ++i)
            first->addScore(("f" + std::to_string(i)).c_str(), 1, i * 10, 0);
        // The second copy's table is empty, so these enter it; stored, 55 takes the
        // place of the lowest, and 5 does not enter.
        EXPECT_EQ(second->addScore("s55", 1, 55, 0), 0);
        EXPECT_EQ(second->addScore("s5", 1, 5, 0), 1);
    }
    const auto user = openUser();
    expectTable(*user, "", {{"f10", 100}, {"f9", 90}, {"f8", 80}, {"f7", 70}, {"f6", 60}, {"s55", 55}, {"f5", 50},
                            {"f4", 40}, {"f3", 30}, {"f2", 20}});
}

TEST_F(UserStore, ClearingTakesWhatIsStoredThen)
{
    {
        const auto first = openUser();
        const auto second = openUser();
        first->addScore("a", 1, 10, 0);
        second->addScore("b", 1, 20, 0);
        second->addScore("h", "hard", 1, 30, 0);
        // The first copy never saw "hard": it survives the clearing of "".
        first->clearScores("");
    }
    {
        const auto user = openUser();
        expectTable(*user, "", {});
        expectTable(*user, "hard", {{"h", 30}});
        const auto other = openUser();
        other->addScore("late", 1, 40, 0);
        user->clearAllScores();
    }
    const auto user = openUser();
    expectTable(*user, "", {});
    expectTable(*user, "hard", {});
}

// Sets that a table cannot hold (more than ten of a mode, as some other program may
// have left) are taken away when the tables are written, so no entry comes back twice.
TEST_F(UserStore, SetsPastATablesTenAreNotReadAgain)
{
    {
        const auto user = openUser();
        for (int n = 0; n < 13; ++n) {
            user->setInt(("SCORE" + std::to_string(n)).c_str(), 1000 - 2 * n);
            user->setString(("SCORENAME" + std::to_string(n)).c_str(), ("p" + std::to_string(n)).c_str());
        }
        user->setString("SCOREMODE12", "x");
    }
    {
        const auto user = openUser();
        EXPECT_EQ(user->getScore(9), 982);
        EXPECT_EQ(user->getScore(10), -1);
        EXPECT_EQ(user->addScore("new", 1, 991, 0), 5);
    }
    const auto user = openUser();
    expectTable(*user, "", {{"p0", 1000}, {"p1", 998}, {"p2", 996}, {"p3", 994}, {"p4", 992}, {"new", 991},
                            {"p5", 990}, {"p6", 988}, {"p7", 986}, {"p8", 984}});
    expectTable(*user, "x", {{"p12", 976}});
    EXPECT_EQ(user->getInt("SCORE11", -1), -1);
    EXPECT_EQ(user->getInt("SCORE12", -1), -1);
}

TEST_F(UserStore, AHugeStoreIsReadOnlyAsFarAsItCanMatter)
{
    constexpr int kSets = StoredScores::kMaxSets + 5000;
    {
        openUser();
        platform::SqliteDatabase raw(dbPath());
        platform::SqliteStatement fill(
            raw, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2)"
                 " INSERT INTO entries(key, name, kind, data) SELECT ?1, 'SCORE' || i, 1, 1000000 - i FROM n");
        fill.bind(1, kRoot).bind(2, static_cast<std::int64_t>(kSets)).run();
    }
    {
        const auto user = openUser();
        EXPECT_EQ(user->getScore(0), 1000000);
        EXPECT_EQ(user->getScore(9), 999991);
        EXPECT_EQ(user->getScore(10), -1);
        EXPECT_EQ(user->addScore("top", 1, 2000000, 0), 0);
    }
    const auto user = openUser();
    EXPECT_EQ(user->getScore(0), 2000000);
    EXPECT_EQ(user->getScore(9), 999992);
    EXPECT_EQ(user->getScore(10), -1);
}

// Another program holds the store: nothing waits for it, reads answer the writes
// kept meanwhile, and once it lets go everything is stored in the order it was made.
TEST_F(UserStore, WritesToALockedStoreAreKeptAndStoredOnceItIsFree)
{
    const auto user = openUser();
    user->setInt("EASY", 1);
    {
        LockHolder lock(dbPath());
        user->setInt("EASY", 2);
        user->setString("Images\\Logo", "kept.png");
        user->setInt("GONE", 1);
        user->remove("GONE");
        EXPECT_EQ(user->addScore("lock", 3, 700, 0), 0);
        user->setInt("LAST", 9);
        EXPECT_EQ(user->getInt("EASY", 0), 2);
        EXPECT_STREQ(user->getString("images\\logo", "").c_str(), "kept.png");
        EXPECT_EQ(user->getInt("GONE", -1), -1);
        EXPECT_EQ(user->getScore(0), 700);
        // Nothing of it is in the file yet.
        platform::SqliteStatement easy(lock.db, "SELECT data FROM entries WHERE name = 'EASY'");
        ASSERT_TRUE(easy.step());
        EXPECT_EQ(easy.integer(0), 1);
    }
    ASSERT_TRUE(waitUntilStored(dbPath(), "LAST", 9));
    const auto again = openUser();
    EXPECT_EQ(again->getInt("EASY", 0), 2);
    EXPECT_STREQ(again->getString("Images\\Logo", "").c_str(), "kept.png");
    EXPECT_EQ(again->getInt("GONE", -1), -1);
    expectTable(*again, "", {{"lock", 700}});
}

// A store in the older rollback-journal mode under another program's exclusive lock
// cannot even be read: the store starts at once all the same, shows this run's own
// score, and once the lock is gone stores it and reads what the file held.
TEST_F(UserStore, AStoreHeldFromTheStartIsReadOnceItOpens)
{
    openUser()->addScore("Kept", 1, 500, 0);
    platform::SqliteDatabase other(dbPath());
    other.execute("PRAGMA journal_mode=DELETE");
    other.execute("BEGIN EXCLUSIVE");
    const auto started = std::chrono::steady_clock::now();
    const auto user = openUser();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "the start waited for the lock";
    EXPECT_EQ(user->getScore(0), -1);
    EXPECT_EQ(user->addScore("during", 2, 900, 0), 0);
    user->setInt("EASY", 1);
    EXPECT_EQ(user->getInt("EASY", 0), 1);
    other.execute("ROLLBACK");
    // The table is read again on the store's thread; the limit only keeps a broken
    // store from hanging the test.
    for (int i = 0; i < 3000 && user->getScore(1) == -1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    expectTable(*user, "", {{"during", 900}, {"Kept", 500}});
    EXPECT_EQ(openUser()->getInt("EASY", 0), 1);
}

// At the end the store waits a while longer for the lock; a lock that lasts beyond
// that loses the kept writes, and the player is told which.
TEST_F(UserStore, WritesStillKeptAtTheEndWaitForTheLockAndAreSaidWhenLost)
{
    // A store the player already has (a new one is made under a lock of its own).
    openUser();
    {
        LockHolder lock(dbPath());
        auto user = openUser();
        user->addScore("waits", 1, 600, 0);
        // Let go while the store closes, or just before: either way the score goes in.
        std::thread letGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            lock.release();
        });
        testing::internal::CaptureStderr();
        user = nullptr;
        letGo.join();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    expectTable(*openUser(), "", {{"waits", 600}});

    LockHolder lock(dbPath());
    auto user = openUser();
    user->addScore("Lost", 1, 900, 0);
    // Each lost thing is said once, in words, however often it was written.
    for (int volume : {3, 4, 5})
        user->setInt("VOLUMEFX", volume);
    user->setString("Images\\background.jpg", "mine.jpg");
    testing::internal::CaptureStderr();
    user = nullptr;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(dbPath()), std::string::npos) << said;
    EXPECT_NE(said.find("locked"), std::string::npos) << said;
    EXPECT_NE(said.find("\n- the high score 900 of Lost\n- the effects volume\n- the setting background.jpg"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("the effects volume"), said.rfind("the effects volume")) << said;
    EXPECT_EQ(said.find("VOLUMEFX"), std::string::npos) << said;
    lock.release();
    const auto after = openUser();
    expectTable(*after, "", {{"waits", 600}});
    EXPECT_EQ(after->getInt("VOLUMEFX", 255), 255);
}

TEST_F(UserStore, ClearingScores)
{
    {
        const auto user = openUser();
        user->addScore("a", "", 1, 10, 0);
        user->addScore("b", "hard", 1, 20, 0);
        user->addScore("c", "hard", 1, 30, 0);
        user->clearScores("hard");
        user->clearScores("no such mode");
        EXPECT_EQ(user->getScore("hard", 0), -1);
    }
    {
        const auto user = openUser();
        EXPECT_EQ(user->getScore("hard", 0), -1);
        EXPECT_STREQ(user->getScoreName(0).c_str(), "a");
        user->clearAllScores();
        EXPECT_EQ(user->getScore(0), -1);
    }
    EXPECT_EQ(openUser()->getScore(0), -1);
}

TEST_F(UserStore, CreditsAreGivenOutOnceAndStoredAtTheEnd)
{
    {
        const auto user = openUser();
        EXPECT_EQ(user->getCredits(), User::kDefaultCredits);
        EXPECT_EQ(user->subtractCredits(1000), User::kDefaultCredits - 1000);
    }
    const auto user = openUser();
    EXPECT_EQ(user->getInt("CREDITS", 0), User::kDefaultCredits - 1000);
    EXPECT_EQ(user->addCredits(1000), User::kDefaultCredits);
    user->resetCredits();
    EXPECT_EQ(user->getCredits(), User::kDefaultCredits);
}

TEST_F(UserStore, ASecondCopySeesTheFirstOnesWrites)
{
    const auto first = openUser();
    const auto second = openUser();
    first->setInt("EASY", 1);
    EXPECT_EQ(second->getInt("EASY", 0), 1);
    second->setString("VISITURL", "x");
    EXPECT_STREQ(first->getString("VISITURL", "").c_str(), "x");
}

TEST_F(UserStore, DamagedFileIsMovedAsideAndAFreshStoreStarted)
{
    const std::string garbage(8192, '\x5a');
    std::ofstream(dbPath(), std::ios::binary) << garbage;
    testing::internal::CaptureStderr();
    {
        const auto user = openUser();
        EXPECT_EQ(user->getInt("EASY", 0), 0);
        user->setInt("EASY", 1);
    }
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;

    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        if (entry.path().filename().string().rfind("user.db.damaged-", 0) == 0)
            kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), garbage);
    EXPECT_EQ(openUser()->getInt("EASY", 0), 1);
}

TEST_F(UserStore, UnwritableFolderRunsInMemoryWithOneWarning)
{
    // A folder below a plain file cannot be made, even by root.
    std::ofstream(home.file("plain")) << "x";
    setenv("SPRONGLE_HOME", home.file("plain/store").c_str(), 1);
    testing::internal::CaptureStderr();
    const auto user = openUser();
    user->setInt("EASY", 1);
    EXPECT_EQ(user->getInt("EASY", 0), 1);
    EXPECT_EQ(user->addScore("a", 1, 50, 0), 0);
    EXPECT_EQ(user->getScore(0), 50);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    EXPECT_NE(warning.find(home.file("plain")), std::string::npos) << warning;
}

TEST(UserStoreLocation, FolderFromTheEnvironment)
{
    const struct {
        const char* sprongleHome;
        const char* xdgDataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/s", "/x", "/h", "/s"},
        {nullptr, "/x", "/h", "/x/sprongle"},
        {"", "relative", "/h", "/h/.local/share/sprongle"},
        {nullptr, nullptr, "/h", "/h/.local/share/sprongle"},
        {nullptr, nullptr, nullptr, ""},
    };
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string xdg = savedXdg != nullptr ? savedXdg : "";
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const auto& c : cases) {
        set("SPRONGLE_HOME", c.sprongleHome);
        set("XDG_DATA_HOME", c.xdgDataHome);
        set("HOME", c.home);
        EXPECT_EQ(UserDatabase::defaultDirectory(), c.folder);
    }
    unsetenv("SPRONGLE_HOME");
    set("XDG_DATA_HOME", savedXdg != nullptr ? xdg.c_str() : nullptr);
    set("HOME", savedHome.empty() ? nullptr : savedHome.c_str());
}

// The child writes scores as fast as it can and tells the parent after each one has
// been committed; the parent kills it mid-burst. Every score it was told about must
// be there, whole.
TEST_F(UserStore, KillInTheMiddleOfWritesLosesNoCommittedScore)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        const auto user = openUser();
        for (int i = 0;; ++i) {
            user->addScore(("p" + std::to_string(i)).c_str(), i % 7, 1000 + i, i % 3);
            user->setInt("COUNTER", i);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i)
                _exit(1);
        }
    }
    close(pipeEnds[1]);
    int last = -1;
    for (int got; last < 40 && read(pipeEnds[0], &got, sizeof got) == sizeof got;)
        last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 40);

    const auto user = openUser();
    EXPECT_GE(user->getInt("COUNTER", -1), last);
    // The scores rise, so the table holds the last ten (or the ones after them that
    // made it before the kill), best first, each entry whole.
    const int top = user->getScore(0) - 1000;
    EXPECT_GE(top, last);
    for (int i = 0; i < User::kTableSize; ++i) {
        const int n = top - i;
        EXPECT_EQ(user->getScore(i), 1000 + n);
        EXPECT_STREQ(user->getScoreName(i).c_str(), ("p" + std::to_string(n)).c_str());
        EXPECT_EQ(user->getScoreLevel(i), n % 7);
        EXPECT_EQ(user->getScoreSetting("", i), n % 3);
    }
}

TEST_F(UserStore, TwoCopiesWritingAtOnceLoseNothing)
{
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            {
                // Writes the other copy held up are stored at the latest as the store closes.
                const auto user = openUser();
                for (int i = 0; i < 150; ++i)
                    user->setInt((std::string(1, static_cast<char>('A' + c)) + std::to_string(i)).c_str(), i);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto user = openUser();
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(user->getInt(("A" + std::to_string(i)).c_str(), -1), i);
        EXPECT_EQ(user->getInt(("B" + std::to_string(i)).c_str(), -1), i);
    }
}

// A group (the game left during play) is replaced whole, and taken by one copy only;
// the other values of the store are never touched by it.
TEST_F(UserStore, AGroupIsReplacedWholeAndTakenByOneCopyOnly)
{
    const User::NamedData game = {{"SAVEDGAME", {1, 2, 3}}, {"SAVEDGAMEBOARD", {4}}};
    const auto first = openUser();
    first->setInt("EASY", 1);
    first->replaceGroup("SAVEDGAME", {{"SAVEDGAMEOLD", {9}}}, "a game");
    first->replaceGroup("SAVEDGAME", game, "a game");
    EXPECT_EQ(first->readGroup("savedgame"), game) << "the old group's entry went with it";

    const auto second = openUser();
    {
        LockHolder other(dbPath());
        EXPECT_TRUE(second->takeGroup("SAVEDGAME").empty()) << "nothing waits for another program's lock";
    }
    EXPECT_EQ(second->readGroup("SAVEDGAME"), game) << "and the group stayed";
    EXPECT_EQ(second->takeGroup("SAVEDGAME"), game);
    EXPECT_TRUE(first->takeGroup("SAVEDGAME").empty());
    EXPECT_TRUE(first->readGroup("SAVEDGAME").empty());
    EXPECT_EQ(first->getInt("EASY", 0), 1);

    first->replaceGroup("SAVEDGAME", game, "a game");
    first->removeGroup("SAVEDGAME");
    EXPECT_TRUE(second->readGroup("SAVEDGAME").empty());
    EXPECT_EQ(second->getInt("EASY", 0), 1);
}

TEST_F(UserStore, TwoCopiesTakingAGroupAtOnceGetItOnce)
{
    for (int round = 0; round < 20; ++round) {
        openUser()->replaceGroup("SAVEDGAME", {{"SAVEDGAME", {static_cast<unsigned char>(round)}}}, "a game");
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                bool got = false;
                {
                    const auto user = openUser();
                    got = !user->takeGroup("SAVEDGAME").empty();
                }
                _exit(got ? 1 : 0);
            }
        }
        int takers = 0;
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            takers += WEXITSTATUS(status);
        }
        EXPECT_EQ(takers, 1) << "round " << round;
        EXPECT_TRUE(openUser()->readGroup("SAVEDGAME").empty());
    }
}

}  // namespace
