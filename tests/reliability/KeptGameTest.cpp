// A game left during play is kept in the settings store and continued by a later run:
// frame for frame the game it would have been had it never been left, whatever seed
// that run is given. A kept game that cannot be played is said, dropped, and leaves
// every other setting as it was.

#include "Damage.h"
#include "ReliabilityRun.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

using namespace reliability;

namespace {

constexpr int kSeed = 11;
// How long each run stands paused before the player resumes.
constexpr int kPausedFrames = 12;
// How long the game is played on after the resume, with a dump every 5 frames.
constexpr int kLaterFrames = 300;
constexpr const char* kEntries[] = {"SAVEDGAME", "SAVEDGAMEBOARD", "SAVEDGAMEBALLS", "SAVEDGAMERANDOM"};

bool has(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

bool keptEntry(const std::string& name)
{
    return name.compare(0, 9, "SAVEDGAME") == 0;
}

// The store's values, "key\name" to kind and data; the kept game's entries, or every
// other value.
std::map<std::string, std::string> storeRows(const fs::path& home, bool keptGame)
{
    std::map<std::string, std::string> rows;
    platform::SqliteDatabase db((home / "user.db").string());
    platform::SqliteStatement read(db, "SELECT key, name, kind, quote(data) FROM entries");
    while (read.step())
        if (keptEntry(read.text(1)) == keptGame)
            rows[read.text(0) + "\\" + read.text(1)] = std::to_string(read.integer(2)) + " " + read.text(3);
    return rows;
}

// Changes one kept entry's bytes; nullopt removes it.
void editEntry(const fs::path& home, const std::string& name,
               const std::function<std::optional<Bytes>(Bytes)>& edit)
{
    platform::SqliteDatabase db((home / "user.db").string());
    Bytes data;
    {
        platform::SqliteStatement read(db, "SELECT data FROM entries WHERE name = ?1");
        read.bind(1, name);
        ASSERT_TRUE(read.step()) << "no " << name;
        data = read.blob(0);
    }
    const std::optional<Bytes> changed = edit(data);
    if (!changed) {
        platform::SqliteStatement erase(db, "DELETE FROM entries WHERE name = ?1");
        erase.bind(1, name).run();
        return;
    }
    platform::SqliteStatement write(db, "UPDATE entries SET data = ?1 WHERE name = ?2");
    write.bindBlob(1, changed->data(), changed->size()).bind(2, name).run();
}

// A dump as two runs can agree on it: without its frame number.
std::string withoutFrame(const Dump& dump)
{
    const std::size_t comma = dump.json.find(',');
    return comma == std::string::npos ? dump.json : dump.json.substr(comma);
}

class KeptGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_GAME();
        title = Dump::ofFrame(run(dir / "title", Script().at(1, "dump").at(2, "quit")).out, 1);
        ASSERT_GT(title.button("continue").width, 0) << "the title has no Continue button: " << title.json;
        // A game started, and its automatic move made: its line flies out in a cascade.
        play = Script().at(5, title.clickCentreOf("newGame")).at(20, title.clickCentreOf("autoMove"));
        const GameOutcome probe = run(dir / "probe", Script(play).dumpEvery(21, 80).at(81, "quit"));
        for (const Dump& d : probe.dumps) {
            if (d.number("state") != 4)
                continue;
            leftAt = d.number("frame") + 2;
            break;
        }
        ASSERT_GT(leftAt, 0) << "the automatic move made no cascade";
    }

    GameOutcome run(const fs::path& home, const Script& script, int seed = kSeed,
                    const std::vector<std::string>& more = {},
                    std::function<bool(pid_t, const std::string&)> watch = nullptr)
    {
        GameRun game;
        game.home = home;
        game.options = {"--seed", std::to_string(seed)};
        game.options.insert(game.options.end(), more.begin(), more.end());
        game.script = script;
        game.watch = std::move(watch);
        game.timeoutMs = 120000;
        return runGame(game);
    }

    // The keys of the game played on after the resume at `from`, and its dumps.
    static Script later(int from)
    {
        const char* keys[] = {"Right", "Up", "Space", "Left", "Space", "Down", "Space", "Up", "Up", "Space"};
        Script script;
        for (int d = 0; d < kLaterFrames; d += 5)
            script.at(from + d, "dump");
        for (int i = 0; i * 6 < kLaterFrames; ++i)
            script.at(from + i * 6, std::string("key ") + keys[i % 10]);
        return script.at(from + kLaterFrames, "quit");
    }

    // The dumps from `from` on, without their frame numbers.
    static std::vector<std::string> dumpsFrom(const GameOutcome& outcome, int from)
    {
        std::vector<std::string> out;
        for (const Dump& d : outcome.dumps)
            if (d.number("frame") >= from)
                out.push_back(withoutFrame(d));
        return out;
    }

    // The game never left: paused where the others leave it, and resumed as they are.
    std::vector<std::string> neverLeft()
    {
        const int resume = leftAt + kPausedFrames;
        const GameOutcome outcome =
            run(dir / "never-left", Script(play).at(leftAt, "key p").at(resume, "key p").add(later(resume + 1)));
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        return dumpsFrom(outcome, resume + 1);
    }

    // A later run, with another seed, that continues the game kept in `home` from the
    // title's Tab ring and resumes it after as many paused frames.
    GameOutcome continueIn(const fs::path& home)
    {
        const int resume = 7 + kPausedFrames;
        Script script = Script().at(1, "dump").at(5, "key Tab").at(6, "key Tab").at(7, "dump").at(7, "key Enter");
        return run(home, script.at(8, "dump").at(resume, "key p").add(later(resume + 1)), kSeed + 1000);
    }

    void expectContinuedAsNeverLeft(const fs::path& home)
    {
        const GameOutcome continued = continueIn(home);
        ASSERT_TRUE(continued.exitedWith(0)) << continued;
        EXPECT_EQ(continued.at(1).button("continue").state, 1) << "the title offers the kept game";
        EXPECT_EQ(continued.at(7).text("focus"), "continue") << "the second Tab reaches Continue";
        EXPECT_EQ(continued.at(8).number("state"), 8) << "it comes back paused";
        EXPECT_EQ(continued.at(8).button("continue").state, 0);
        const std::vector<std::string> after = dumpsFrom(continued, 7 + kPausedFrames + 1);
        const std::vector<std::string> expected = neverLeft();
        ASSERT_EQ(after.size(), expected.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i], expected[i]) << "dump " << i << " after the resume";
    }

    const FreshFolder dir{"kept-game"};
    Dump title;
    Script play;
    // A frame on which the move's balls are flying out.
    int leftAt = 0;
};

// Left by the script's quit, which closes the window as its close box does.
TEST_F(KeptGame, AGameLeftGoesOnFrameForFrameAsIfNeverLeft)
{
    const fs::path home = dir / "quit";
    const GameOutcome left = run(home, Script(play).at(leftAt, "dump").at(leftAt, "quit"));
    ASSERT_TRUE(left.exitedWith(0)) << left;
    EXPECT_EQ(left.at(leftAt).number("state"), 4);
    EXPECT_EQ(storeRows(home, true).size(), 4u);
    expectContinuedAsNeverLeft(home);
}

// A session's end sends SIGTERM, Ctrl+C SIGINT, while the move's balls are in flight.
TEST_F(KeptGame, AGameEndedByASignalInFlightGoesOnAsIfNeverLeft)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path home = dir / ("signal-" + std::to_string(signal));
        bool sent = false;
        std::string seen;
        const GameOutcome left = run(home, Script(play).at(leftAt, "dump").at(leftAt, "hold"), kSeed, {},
                                     [&](pid_t pid, const std::string& piece) {
                                         seen += piece;
                                         if (!sent && has(seen, Dump::frameMarker(leftAt))) {
                                             sent = true;
                                             kill(pid, signal);
                                         }
                                         return false;
                                     });
        ASSERT_TRUE(sent) << left;
        ASSERT_FALSE(left.timedOut) << left;
        EXPECT_EQ(left.signal, 0) << left;
        EXPECT_EQ(storeRows(home, true).size(), 4u) << left;
        expectContinuedAsNeverLeft(home);
    }
}

// The kept game is taken out of the store as it comes back: a second copy of the game,
// or the next run, finds none. A new game leaves the kept one behind, and a game ended
// from the menu keeps nothing.
TEST_F(KeptGame, AKeptGameIsContinuedOnceAndANewGameDropsIt)
{
    const fs::path home = dir / "once";
    ASSERT_TRUE(run(home, Script(play).at(leftAt, "quit")).exitedWith(0));
    std::size_t keptWhileBack = 99;
    bool sent = false;
    std::string seen;
    const GameOutcome back =
        run(home, Script().at(1, title.clickCentreOf("continue")).at(3, "dump").at(3, "hold"), kSeed, {},
            [&](pid_t pid, const std::string& piece) {
                seen += piece;
                if (!sent && has(seen, Dump::frameMarker(3))) {
                    sent = true;
                    keptWhileBack = storeRows(home, true).size();
                    kill(pid, SIGTERM);
                }
                return false;
            });
    ASSERT_TRUE(sent) << back;
    EXPECT_EQ(keptWhileBack, 0u) << "taken out of the store once back";
    EXPECT_EQ(back.at(3).number("state"), 8);
    EXPECT_EQ(storeRows(home, true).size(), 4u) << "left again, paused: kept again";

    const GameOutcome fresh = run(home, Script()
                                            .at(1, "dump")
                                            .at(3, title.clickCentreOf("newGame"))
                                            .at(5, "dump")
                                            .at(8, title.clickCentreOf("menu"))
                                            .at(10, "dump")
                                            .at(10, "quit"));
    ASSERT_TRUE(fresh.exitedWith(0)) << fresh;
    EXPECT_EQ(fresh.at(1).button("continue").state, 1);
    EXPECT_EQ(fresh.at(5).number("level"), 1) << "a new game";
    EXPECT_EQ(storeRows(home, true).size(), 4u) << "left in the menu: the new game is kept";
    const Dump inMenu = fresh.at(10);
    const GameOutcome quit = run(home, Script()
                                           .at(3, title.clickCentreOf("newGame"))
                                           .at(8, title.clickCentreOf("menu"))
                                           .at(12, inMenu.clickCentreOf("quit"))
                                           // The close that Quit asks for takes a moment
                                           // while frames go on; this frame is minutes away.
                                           .at(200000, "dump"));
    ASSERT_TRUE(quit.exitedWith(0)) << quit;
    EXPECT_TRUE(quit.dumps.empty()) << "Menu and Quit ended the run";
    EXPECT_EQ(storeRows(home, true).size(), 4u) << "and kept the game";
    const GameOutcome ended = run(home, Script()
                                            .at(3, title.clickCentreOf("newGame"))
                                            .at(8, title.clickCentreOf("menu"))
                                            .at(12, inMenu.clickCentreOf("endGame"))
                                            .at(14, "dump")
                                            .at(15, "quit"));
    ASSERT_TRUE(ended.exitedWith(0)) << ended;
    EXPECT_EQ(ended.at(14).number("state"), 0);
    EXPECT_TRUE(storeRows(home, true).empty()) << "a game ended keeps nothing";
}

// Each kind of kept game that cannot be played: said in one line, dropped, and the
// title offers nothing; every other value of the store stays as it was.
TEST_F(KeptGame, BadKeptGamesAreSaidAndDroppedAndTouchNothingElse)
{
    const fs::path good = dir / "good";
    ASSERT_TRUE(run(good, Script(play).at(leftAt, "quit")).exitedWith(0));
    ASSERT_EQ(storeRows(good, true).size(), 4u);
    const std::vector<std::pair<std::string, Bytes>> archive = readArchive(kArchive);
    Bytes datfile;
    for (const auto& [name, data] : archive)
        if (name == "datfile")
            datfile = data;
    ASSERT_FALSE(datfile.empty());

    struct Case {
        std::string what;
        std::string entry;  // the kept entry changed, if any
        std::function<std::optional<Bytes>(Bytes)> edit;
        std::optional<Bytes> dataFile;  // another data file, if any
        std::string said;
    };
    std::vector<Case> cases;
    for (const char* entry : kEntries) {
        cases.push_back({std::string("garbled bytes in ") + entry, entry,
                         [](Bytes b) {
                             for (std::size_t i = b.size() / 3; i < b.size() / 3 + 4; ++i)
                                 b[i] ^= 0x5A;
                             return std::optional<Bytes>(b);
                         },
                         std::nullopt, std::string("it is damaged (") + entry + ")"});
        cases.push_back({std::string("garbled start of ") + entry, entry,
                         [](Bytes b) {
                             b[0] ^= 0xFF;
                             return std::optional<Bytes>(b);
                         },
                         std::nullopt, std::string("it is damaged (") + entry + ")"});
        cases.push_back({std::string(entry) + " cut short", entry,
                         [](Bytes b) { return std::optional<Bytes>(Bytes(b.begin(), b.end() - 7)); }, std::nullopt,
                         std::string("it is cut short (") + entry + ")"});
    }
    cases.push_back({"another format version", "SAVEDGAMEBOARD",
                     [](Bytes b) {
                         b[4] = 2;
                         return std::optional<Bytes>(b);
                     },
                     std::nullopt, "it is of another format version (2) (SAVEDGAMEBOARD)"});
    cases.push_back({"an entry missing", "SAVEDGAMEBALLS", [](Bytes) { return std::optional<Bytes>(); },
                     std::nullopt, "it is incomplete: it has no SAVEDGAMEBALLS"});
    cases.push_back({"another board size", "", nullptr, withEntry(datfile, 7, 16),
                     "it is for a board of 8 x 18 cells, and the data file's has 8 x 16"});
    cases.push_back({"fewer kinds of ball", "", nullptr, withEntry(datfile, 26, 7),
                     "it is for 7 kinds of ball, and the data file has 6"});

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = dir / ("bad-" + std::to_string(n++));
        fs::create_directories(home);
        fs::copy_file(good / "user.db", home / "user.db");
        if (!c.entry.empty())
            editEntry(home, c.entry, c.edit);
        const auto others = storeRows(home, false);
        std::vector<std::string> more;
        if (c.dataFile) {
            const fs::path data = home.string() + "-data";
            fs::create_directories(data);
            writeArchive(data / "SprongleRes.zip", archive, {{"datfile", c.dataFile}});
            more = {"--data", data.string()};
        }
        const GameOutcome outcome = run(home, Script().at(1, "dump").at(2, "quit"), kSeed, more);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_EQ(outcome.err, "sprongle: the game kept from an earlier run is dropped: " + c.said + "\n");
        EXPECT_EQ(outcome.at(1).button("continue").state, 0) << "no Continue offered";
        EXPECT_EQ(outcome.at(1).number("state"), 0) << "the game starts normally";
        EXPECT_TRUE(storeRows(home, true).empty()) << "dropped";
        EXPECT_EQ(storeRows(home, false), others);
    }
}

// A data file whose archive lacks the button's picture plays on: without the button
// nothing is offered, and the kept game waits untouched for a run that has it.
TEST_F(KeptGame, WithoutTheButtonsPictureTheKeptGameWaits)
{
    const fs::path home = dir / "old-data";
    ASSERT_TRUE(run(home, Script(play).at(leftAt, "quit")).exitedWith(0));
    const auto kept = storeRows(home, true);
    const fs::path data = dir / "no-button";
    fs::create_directories(data);
    writeArchive(data / "SprongleRes.zip", readArchive(kArchive), {{"button-continue.png", std::nullopt}});
    const GameOutcome outcome =
        run(home, Script().at(1, "dump").at(3, "key Tab").at(4, "key Tab").at(5, "dump").at(6, "quit"), kSeed,
            {"--data", data.string()});
    ASSERT_TRUE(outcome.exitedWith(0)) << outcome;
    EXPECT_FALSE(has(outcome.at(1).value("buttons"), "\"continue\""));
    EXPECT_EQ(outcome.at(5).text("focus"), "options") << "the Tab ring goes on as it did";
    EXPECT_EQ(storeRows(home, true), kept);
}

}  // namespace
