#pragma once

// Whole-program runs of the built game through --script: headless, seeded, unpaced.
// What a test needs to write a script, run the game with it and read its dumps.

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
                              file.string() + "' 2>'" + (home / "errors.txt").string() + "'";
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
        std::ifstream said(home / "errors.txt");
        errors.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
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
    // What the last run wrote on standard error.
    std::string errors;
    // The first frame's dump: the title screen.
    Dump title;
};

}  // namespace
