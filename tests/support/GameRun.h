#pragma once

// One run of the built game as the tests start it: a settings home of its own, a
// script written beside that home, headless (SDL's offscreen video and dummy sound)
// unless the run says otherwise, and its dumps read back.

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Dump.h"
#include "support/Script.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct GameOutcome : Outcome {
    std::vector<Dump> dumps;

    // The dump of `frame`; an empty one when the run made none there.
    Dump at(int frame) const;
};

struct GameRun {
    std::filesystem::path home;  // SPRONGLE_HOME; the script goes beside it
    std::filesystem::path program = BuiltGame::program();
    std::vector<std::string> options;  // before the script
    // No script: the game runs as a player starts it, without --script.
    std::optional<Script> script = Script().at(1, "dump").at(2, "quit");
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
    std::filesystem::path workDir;
    // Only a guard against a run that hangs: even a long run on a loaded machine with
    // the sanitizers takes a fraction of it.
    int timeoutMs = 300000;
    int terminateAfterMs = -1;
    int terminateAtThreads = 0;
    int terminateSignal = SIGTERM;
    std::function<bool(pid_t, const std::string&)> watch;

    // Writes the script and says how to start the game on it.
    Launch launch() const;
    GameOutcome run() const;
};

}  // namespace support
