/*
 * Turns the fields of a run into a Launch, writing the script file on the way. run() carries that
 * launch out to its end and then reads the dumps from the output; a caller that needs the game
 * running beside it takes launch() alone.
 */
#include "support/GameRun.h"

#include <algorithm>
#include <fstream>

namespace support {

Dump GameOutcome::at(int frame) const
{
    const std::string marker = Dump::frameMarker(frame);
    for (const Dump& d : dumps)
        if (d.json.compare(0, marker.size(), marker) == 0)
            return d;
    return {};
}

Launch GameRun::launch() const
{
    Launch launch;
    launch.args = {program.string()};
    launch.args.insert(launch.args.end(), options.begin(), options.end());
    if (script) {
        // A home of work/home gives work/home.script, and a later launch with the same home
        // overwrites it.
        const std::filesystem::path file = home.parent_path() / (home.filename().string() + ".script");
        std::ofstream(file) << script->text();
        launch.args.push_back("--script");
        launch.args.push_back(file.string());
    }
    // Copied first, as emplace() below leaves a driver the run has set alone, while SPRONGLE_HOME
    // is replaced by home.
    launch.set = set;
    launch.set["SPRONGLE_HOME"] = home.string();
    // Headless, whatever the environment the tests were started in, unless the run
    // chooses its drivers itself.
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            launch.set.emplace(name, name == std::string("SDL_VIDEODRIVER") ? "offscreen" : "dummy");
    launch.unset = unset;
    launch.workDir = workDir;
    launch.timeoutMs = timeoutMs;
    launch.terminateAfterMs = terminateAfterMs;
    launch.terminateAtThreads = terminateAtThreads;
    launch.terminateSignal = terminateSignal;
    launch.watch = watch;
    return launch;
}

GameOutcome GameRun::run() const
{
    GameOutcome outcome;
    static_cast<Outcome&>(outcome) = ChildProcess::run(launch());
    outcome.dumps = Dump::allIn(outcome.out);
    return outcome;
}

}  // namespace support
