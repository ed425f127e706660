#pragma once

// Runs of the built game on the content the build made: headless, seeded, unpaced,
// with a settings folder of its own.

#include "support/BuiltGame.h"
#include "support/Dump.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace content {

namespace fs = std::filesystem;
using support::Dump;
using support::FreshFolder;
using support::Rect;
using support::Script;
using RunResult = support::GameOutcome;

inline const fs::path kBuildDir = support::BuiltGame::buildDir();
inline const fs::path kArchive = support::BuiltGame::archive();

inline fs::path gameProgram()
{
    return support::BuiltGame::program();
}

inline bool gameBuilt()
{
    return support::BuiltGame::present();
}

// Runs the game on the script, with its settings in `folder`/home and the build
// folder's content, and answers its exit code, dumps and standard error. `game` may
// give the run a folder to start in and changes to the environment.
inline RunResult runGame(const fs::path& folder, const Script& script, int seed, support::GameRun game = {})
{
    game.home = folder / "home";
    fs::create_directories(game.home);
    game.options = {"--seed", std::to_string(seed), "--data", kBuildDir.string()};
    game.script = script;
    return game.run();
}

}  // namespace content
