#include "resources/TempDir.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "runtime/BooleanArray.h"
#include "runtime/ObjectArray.h"
#include "runtime/Ref.h"
#include "store/User.h"
#include "store/UserDatabase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

}  // namespace
