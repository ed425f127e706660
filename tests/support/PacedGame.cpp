#include "support/PacedGame.h"

#include <thread>

namespace support {

namespace {

// Far more frames than a test needs at a player's pace (over five minutes).
constexpr int kLastFrame = 20000;
// Dumps read from the game and not yet taken, beyond which its output is left unread.
constexpr std::size_t kAhead = 4;
constexpr auto kFrame = std::chrono::milliseconds(16);

}  // namespace

PacedGame::PacedGame(GameRun run)
{
    run.script->dumpEvery(1, kLastFrame).at(kLastFrame + 1, "quit");
    Launch launch = run.launch();
    launch.watch = [this](pid_t, const std::string& piece) {
        std::unique_lock<std::mutex> hold(mutex);
        partial += piece;
        for (std::size_t end = partial.find('\n'); end != std::string::npos; end = partial.find('\n')) {
            if (partial[0] == '{')
                dumps.push_back(partial.substr(0, end + 1));
            partial.erase(0, end + 1);
        }
        changed.notify_all();
        // Held here, the game's output fills its pipe and the game waits at a dump.
        changed.wait(hold, [&] { return unheld || dumps.size() < kAhead; });
        return false;
    };
    process = std::make_unique<RunningProgram>(launch);
}

PacedGame::~PacedGame()
{
    release();
    process.reset();
}

void PacedGame::release()
{
    std::lock_guard<std::mutex> hold(mutex);
    unheld = true;
    changed.notify_all();
}

bool PacedGame::take(Dump& taken)
{
    std::this_thread::sleep_until(lastTaken + kFrame);
    std::unique_lock<std::mutex> hold(mutex);
    // Woken now and then to see whether the game has ended.
    if (!changed.wait_for(hold, std::chrono::milliseconds(20), [&] { return !dumps.empty(); }))
        return false;
    taken = {dumps.front()};
    dumps.pop_front();
    lastTaken = std::chrono::steady_clock::now();
    changed.notify_all();
    return true;
}

Dump PacedGame::until(const std::function<bool(const Dump&)>& wanted, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Dump taken;
    while (std::chrono::steady_clock::now() < deadline) {
        if (take(taken)) {
            if (wanted(taken))
                return taken;
        } else if (process->ended()) {
            break;
        }
    }
    return {};
}

bool PacedGame::until(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Dump taken;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline || (!take(taken) && process->ended()))
            return done();
    }
    return true;
}

const Outcome& PacedGame::finish()
{
    release();
    return process->outcome();
}

}  // namespace support
