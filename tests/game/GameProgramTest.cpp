// Whole-program runs of the built game through --script: headless, seeded, unpaced.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "game/GameRules.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = SPRONGLE_BUILD_DIR;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0, state = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

// One line of a dump.
struct Dump {
    std::string json;

    int number(const char* name) const {
        std::smatch m;
        std::regex pattern(std::string("\"") + name + "\":(-?[0-9]+)");
        if (!std::regex_search(json, m, pattern)) ADD_FAILURE() << "no " << name << " in " << json;
        return m.empty() ? 0 : std::stoi(m[1]);
    }
    bool flag(const char* name) const { return json.find(std::string("\"") + name + "\":true") != std::string::npos; }
    std::vector<int> list(const char* name) const {
        std::smatch m;
        std::regex pattern(std::string("\"") + name + "\":\\[(-?[0-9,-]+)\\]");
        std::vector<int> values;
        if (!std::regex_search(json, m, pattern)) {
            ADD_FAILURE() << "no " << name << " in " << json;
            return values;
        }
        std::string text = m[1];
        for (size_t start = 0; start <= text.size();) {
            size_t comma = text.find(',', start);
            values.push_back(std::stoi(text.substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return values;
    }
    Rect button(const char* name) const {
        std::vector<int> v = list(name);
        Rect r;
        if (v.size() == 5) r = {v[0], v[1], v[2], v[3], v[4]};
        return r;
    }
};

// Script lines, kept in frame order whatever order they are added in.
class Script {
public:
    Script& at(int frame, const std::string& command) {
        lines.emplace_back(frame, command);
        return *this;
    }
    Script& dumpEvery(int from, int to, int step) {
        for (int frame = from; frame <= to; frame += step) at(frame, "dump");
        return *this;
    }
    Script& clickCell(int frame, int c, int h) {
        return at(frame, "clickcell " + std::to_string(c) + " " + std::to_string(h));
    }
    std::string text() const {
        auto sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::string out;
        for (auto& [frame, command] : sorted) out += std::to_string(frame) + " " + command + "\n";
        return out;
    }

private:
    std::vector<std::pair<int, std::string>> lines;
};

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBuild / "sprongle") || !fs::exists(kBuild / "SprongleRes.zip"))
            GTEST_SKIP() << "the game and its content are not built";
        home = kBuild / "tests" / "game" /
               ("home-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(home);
        fs::create_directories(home);
        std::vector<Dump> probe = run(Script().at(1, "dump").at(2, "quit"));
        ASSERT_EQ(probe.size(), 1u);
        if (probe[0].json.find("\"state\":") == std::string::npos)
            GTEST_SKIP() << "the program does not run the game's canvas yet";
        title = probe[0];
    }

    // Runs the game with the script and answers its dumps, in order.
    std::vector<Dump> run(const Script& script, int seed = 42) {
        fs::path file = home / "run.script";
        std::ofstream(file) << script.text();
        std::string command = "SPRONGLE_HOME='" + home.string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              (kBuild / "sprongle").string() + "' --seed " + std::to_string(seed) + " --script '" +
                              file.string() + "' 2>/dev/null";
        std::vector<Dump> dumps;
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            ADD_FAILURE() << "cannot run " << command;
            return dumps;
        }
        std::string line;
        std::array<char, 4096> buffer;
        while (fgets(buffer.data(), buffer.size(), out)) {
            line += buffer.data();
            if (!line.empty() && line.back() == '\n') {
                if (line[0] == '{') dumps.push_back({line});
                line.clear();
            }
        }
        EXPECT_EQ(pclose(out), 0) << command;
        return dumps;
    }

    // A script that starts a game with the new-game button at frame 5.
    Script startGame() {
        Script script;
        Rect newGame = title.button("newGame");
        EXPECT_EQ(newGame.state, 1);
        return script.at(5, "click " + std::to_string(newGame.centreX()) + " " + std::to_string(newGame.centreY()));
    }
    // The first dump after the game has started.
    Dump started(Script script) {
        std::vector<Dump> dumps = run(script.at(8, "dump").at(9, "quit"));
        EXPECT_EQ(dumps.size(), 1u);
        return dumps.empty() ? Dump() : dumps[0];
    }

    fs::path home;
    // The first frame's dump: the title screen.
    Dump title;
};

}  // namespace

TEST_F(GameProgram, AMoveWithTheHintScoresByTheRules) {
    Script script = startGame();
    Dump start = started(script);
    EXPECT_EQ(start.number("state"), 1);
    EXPECT_EQ(start.number("level"), 1);
    EXPECT_FALSE(start.flag("demo"));
    int target = start.number("ballsToClear");
    EXPECT_EQ(target, GameRules::ballsToClear(1, false, false));
    std::vector<int> hint = start.list("hint");
    ASSERT_EQ(hint.size(), 4u);

    script.clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]).dumpEvery(13, 119, 1).at(120, "quit");
    std::vector<Dump> dumps = run(script);
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps[0].number("state"), 2);
    size_t lineFrame = 0;
    while (lineFrame < dumps.size() && dumps[lineFrame].number("state") == 2) ++lineFrame;
    ASSERT_LT(lineFrame, dumps.size());
    const Dump& line = dumps[lineFrame];
    EXPECT_EQ(line.number("state"), 4);
    int removed = target - line.number("ballsToClear");
    EXPECT_GE(removed, 3);
    EXPECT_EQ(line.number("score"), GameRules::linePoints(removed, 1, 1, false));
    const Dump& last = dumps.back();
    EXPECT_EQ(last.number("state"), 1);
    EXPECT_GE(last.number("score"), line.number("score"));
    EXPECT_EQ(last.number("shown"), last.number("score"));
}

TEST_F(GameProgram, PauseAndResume) {
    Script script = startGame();
    Rect pause = started(script).button("pause");
    EXPECT_EQ(pause.state, 1);
    std::string at = std::to_string(pause.centreX()) + " " + std::to_string(pause.centreY());
    script.at(10, "click " + at).at(11, "dump").at(200, "dump").at(201, "click " + at).at(202, "dump").at(203, "quit");
    std::vector<Dump> dumps = run(script);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0].number("state"), 8);
    EXPECT_EQ(dumps[0].button("resume").state, 1);
    // the clock stands still while paused
    EXPECT_EQ(dumps[1].number("timeLeft"), dumps[0].number("timeLeft"));
    EXPECT_EQ(dumps[2].number("state"), 1);
    EXPECT_EQ(dumps[2].button("resume").state, 0);
}

TEST_F(GameProgram, AGameThatRunsOutOfTimeEndsAtTheHighScores) {
    Script script = startGame();
    std::vector<int> hint = started(script).list("hint");
    ASSERT_EQ(hint.size(), 4u);
    // one move, so that the score enters the table
    script.clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]).dumpEvery(100, 9000, 100).at(9001, "quit");
    std::vector<Dump> dumps = run(script);
    ASSERT_EQ(dumps.size(), 90u);
    bool sawGameOver = false;
    size_t title = 0;
    for (size_t i = 0; i < dumps.size() && !title; ++i) {
        sawGameOver = sawGameOver || dumps[i].number("state") == 7;
        if (sawGameOver && dumps[i].number("state") == 0) title = i;
    }
    ASSERT_TRUE(sawGameOver);
    ASSERT_GT(title, 0u);
    EXPECT_EQ(dumps[title].number("timeLeft"), 0);
    EXPECT_GT(dumps[title].number("score"), 0);
    // the high-score panel takes the name: no demo starts meanwhile
    EXPECT_EQ(dumps.back().number("state"), 0);
    EXPECT_FALSE(dumps.back().flag("demo"));
}

TEST_F(GameProgram, TheDemoStarts100FramesAfterLoadingAndPlays) {
    std::vector<Dump> dumps = run(Script().at(99, "dump").at(102, "dump").dumpEvery(150, 1000, 50).at(1001, "quit"));
    ASSERT_GE(dumps.size(), 3u);
    EXPECT_EQ(dumps[0].number("state"), 0);
    EXPECT_FALSE(dumps[0].flag("demo"));
    EXPECT_TRUE(dumps[1].flag("demo"));
    EXPECT_EQ(dumps[1].number("state"), 11);
    EXPECT_EQ(dumps[1].number("ballsToClear"), 5000);
    const Dump& later = dumps.back();
    EXPECT_TRUE(later.flag("demo"));
    EXPECT_LT(later.number("ballsToClear"), 5000);
    EXPECT_EQ(later.number("score"), 0);
}

TEST_F(GameProgram, TheSameSeedAndScriptGiveTheSameRun) {
    Script script = startGame();
    // the player's presses land wherever the board is; the run must still repeat
    script.dumpEvery(6, 600, 7).clickCell(40, 3, 5).clickCell(41, 4, 6).clickCell(300, 2, 2).clickCell(302, 2, 4);
    script.at(601, "quit");
    std::vector<Dump> first = run(script, 7);
    std::vector<Dump> second = run(script, 7);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].json, second[i].json) << i;
    std::vector<Dump> other = run(script, 8);
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other.back().json, first.back().json);
}
