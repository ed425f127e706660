#pragma once

// The robustness tests' runs of the real game, built by the normal build with the
// content the build made, and of the other programs they shoot down, on the tests'
// shared harness.

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Dump.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/Script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace reliability {

namespace fs = std::filesystem;
using support::ChildProcess;
using support::Dump;
using support::FreshFolder;
using support::GameOutcome;
using support::GameRun;
using support::Launch;
using support::Outcome;
using support::Script;

inline const fs::path kBuildDir = support::BuiltGame::buildDir();
inline const fs::path kArchive = support::BuiltGame::archive();

inline fs::path gameProgram()
{
    return support::BuiltGame::program();
}

// Skips the test when the game or its content has not been built.
#define SKIP_WITHOUT_GAME()                                                                        \
    do {                                                                                           \
        if (!support::BuiltGame::present())                                                        \
            GTEST_SKIP() << "the game and its content are not built";                              \
    } while (0)

// Runs the game. Under the address sanitizer freed memory is held back for a while,
// which would count as the game's own when its memory is measured.
inline GameOutcome runGame(GameRun game)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    game.set.emplace("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=8");
    return game.run();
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

// How many times a loop runs: a figure that fits the normal run of the tests, or,
// with SPRONGLE_RELIABILITY_LONG=1 in the environment, the long form run by hand.
inline int rounds(int ciFigure, int longFigure)
{
    const char* asked = std::getenv("SPRONGLE_RELIABILITY_LONG");
    return asked && std::string(asked) == "1" ? longFigure : ciFigure;
}

}  // namespace reliability
