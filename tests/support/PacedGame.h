#pragma once

// A scripted run of the built game in a real window that goes no faster than a
// player's game, for a test that acts on it from outside (keys sent through X, another
// window taking the focus). A script run steps its frames as fast as it can, and a
// state a test waits for would be over before the test could act on it. Here the game
// dumps every frame, and the test takes the dumps one at a time, 60 a second at most:
// while it takes none, the game waits at its next dump (its output unread), whatever
// the test is doing meanwhile.

#include "support/Dump.h"
#include "support/GameRun.h"
#include "support/RunningProgram.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace support {

class PacedGame {
public:
    // The run's own script (input at fixed frames) gets a dump for every frame added.
    explicit PacedGame(GameRun run);
    ~PacedGame();
    PacedGame(const PacedGame&) = delete;
    PacedGame& operator=(const PacedGame&) = delete;

    // Lets the game go on until a dump satisfies `wanted`: that dump, or an empty one
    // when the run ended or the time was up first.
    Dump until(const std::function<bool(const Dump&)>& wanted,
               std::chrono::seconds limit = std::chrono::seconds(60));
    // Lets it go on until something outside it holds; false when it did not in time.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));
    bool ended() const { return process->ended(); }
    // Lets it run to its end unheld, and how it ended.
    const Outcome& finish();

private:
    // The next dump, no sooner than a frame's time after the last one taken; false
    // when there is none yet.
    bool take(Dump& taken);
    void release();

    std::mutex mutex;
    std::condition_variable changed;
    std::string partial;
    std::deque<std::string> dumps;
    bool unheld = false;
    std::chrono::steady_clock::time_point lastTaken;
    std::unique_ptr<RunningProgram> process;
};

}  // namespace support
