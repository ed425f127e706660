#pragma once

// Runs of the real game, built by the normal build, with the content the build made.

#include "BuiltGame.h"
#include "Child.h"

#include <fstream>

namespace reliability {

using built::kArchive;
using built::kBuildDir;

inline fs::path gameProgram()
{
    return built::program();
}

// Skips the test when the game or its content has not been built.
#define SKIP_WITHOUT_GAME()                                                                        \
    do {                                                                                           \
        if (!built::present())                                                                     \
            GTEST_SKIP() << "the game and its content are not built";                              \
    } while (0)

struct GameLaunch {
    fs::path home;
    fs::path program = gameProgram();
    std::vector<std::string> options;   // before the script
    std::string script = "1 dump\n2 quit\n";
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
    int timeoutMs = 60000;
    int terminateAfterMs = -1;
    int terminateAtThreads = 0;
    int terminateSignal = SIGTERM;
    std::function<bool(pid_t, const std::string&)> watch;
};

// Writes the script beside the home folder and runs the game on it.
inline Outcome runGame(const GameLaunch& game)
{
    Launch launch;
    launch.args = {game.program.string()};
    launch.args.insert(launch.args.end(), game.options.begin(), game.options.end());
    if (!game.script.empty()) {
        const fs::path file = game.home.parent_path() / (game.home.filename().string() + ".script");
        std::ofstream(file) << game.script;
        launch.args.push_back("--script");
        launch.args.push_back(file.string());
    }
    launch.set = game.set;
    launch.set["SPRONGLE_HOME"] = game.home.string();
    // Under the address sanitizer freed memory is held back for a while, which would
    // count as the game's own when its memory is measured.
    const char* asan = std::getenv("ASAN_OPTIONS");
    launch.set.emplace("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=8");
    launch.unset = game.unset;
    launch.timeoutMs = game.timeoutMs;
    launch.watch = game.watch;
    launch.terminateAfterMs = game.terminateAfterMs;
    launch.terminateAtThreads = game.terminateAtThreads;
    launch.terminateSignal = game.terminateSignal;
    return run(launch);
}

// The lines of standard error that mention the store, which the game says once.
inline int storeComplaints(const std::string& err)
{
    int n = 0;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        const std::string line = err.substr(start, end - start);
        n += line.find("settings") != std::string::npos || line.find("store") != std::string::npos;
        start = end + 1;
    }
    return n;
}

}  // namespace reliability
