#pragma once

// Runs of the built game on the content the build made: headless, seeded, unpaced,
// with a settings folder of its own.

#include "BuiltGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace content {

namespace fs = std::filesystem;

using built::kArchive;
using built::kBuildDir;

inline fs::path gameProgram()
{
    return built::program();
}

inline bool gameBuilt()
{
    return built::present();
}

// A folder below this test's build folder, emptied, for one test's files alone.
inline fs::path freshFolder(const std::string& name)
{
    const fs::path folder = kBuildDir / "tests" / "content" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline std::string quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

// One line of a dump.
struct Dump {
    std::string json;

    int number(const char* name) const
    {
        // Plain search, not a regex: a whole game's dumps, one a frame, are read.
        const std::string key = std::string("\"") + name + "\":";
        const size_t at = json.find(key);
        char* end = nullptr;
        const long value = at == std::string::npos ? 0 : std::strtol(json.c_str() + at + key.size(), &end, 10);
        if (!end || end == json.c_str() + at + key.size()) {
            ADD_FAILURE() << "no " << name << " in " << json;
            return 0;
        }
        return int(value);
    }
    // [x, y, width, height, state] of a button of the dump's "buttons".
    std::array<int, 5> button(const char* name) const
    {
        std::smatch m;
        std::array<int, 5> v{};
        const std::string number = "(-?[0-9]+)";
        const std::regex pattern(std::string("\"") + name + "\":\\[" + number + "," + number + "," + number + "," +
                                 number + "," + number + "\\]");
        if (!std::regex_search(json, m, pattern)) {
            ADD_FAILURE() << "no button " << name << " in " << json;
            return v;
        }
        for (int i = 0; i < 5; ++i)
            v[i] = std::stoi(m[i + 1]);
        return v;
    }
    std::string clickCentreOf(const char* name) const
    {
        std::array<int, 5> b = button(name);
        return "click " + std::to_string(b[0] + b[2] / 2) + " " + std::to_string(b[1] + b[3] / 2);
    }
};

// Script lines, kept in frame order whatever order they are added in.
class Script {
public:
    Script& at(int frame, const std::string& command)
    {
        lines.emplace_back(frame, command);
        return *this;
    }
    Script& dumpEvery(int from, int to)
    {
        for (int frame = from; frame <= to; ++frame)
            at(frame, "dump");
        return *this;
    }
    std::string text() const
    {
        auto sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::string out;
        for (auto& [frame, command] : sorted)
            out += std::to_string(frame) + " " + command + "\n";
        return out;
    }

private:
    std::vector<std::pair<int, std::string>> lines;
};

struct RunResult {
    int exitCode = -1;
    std::vector<Dump> dumps;
    std::string errors;

    // The dump of `frame`; an empty one when the run made none there.
    Dump at(int frame) const
    {
        for (const Dump& d : dumps)
            if (d.json.find("{\"frame\":" + std::to_string(frame) + ",") == 0)
                return d;
        return {};
    }
};

// Runs the game on the script in `folder` (the settings live there too) and
// answers its exit code, dumps and standard error. `environment` goes before the
// command ("LANG=de_DE.UTF-8", "env -u LANGUAGE ...").
inline RunResult runGame(const fs::path& folder, const Script& script, int seed, const fs::path& workDir = {},
                         const std::string& environment = {})
{
    const fs::path file = folder / "run.script", errors = folder / "run.err", home = folder / "home";
    fs::create_directories(home);
    std::ofstream(file) << script.text();
    std::string command = (workDir.empty() ? std::string() : "cd " + quoted(workDir) + " && ") +
                          environment + " SPRONGLE_HOME=" + quoted(home) +
                          " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + quoted(gameProgram()) + " --seed " + std::to_string(seed) + " --data " +
                          quoted(kBuildDir) + " --script " + quoted(file) + " 2>" + quoted(errors);
    RunResult result;
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    std::string line;
    std::array<char, 8192> buffer;
    while (fgets(buffer.data(), buffer.size(), out)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            if (line[0] == '{')
                result.dumps.push_back({line});
            line.clear();
        }
    }
    const int status = pclose(out);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    result.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

}  // namespace content
