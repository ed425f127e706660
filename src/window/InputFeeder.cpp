#include "window/InputFeeder.h"

#include "platform/SdlThread.h"
#include "window/Component.h"
#include "window/ScriptInput.h"

#include <chrono>

namespace {

// How long the thread sleeps between looks at the canvas's frame count: a few
// frames of an unpaced run, so that input goes out close to its frame without
// the thread spinning.
constexpr auto kLookInterval = std::chrono::microseconds(500);

} // namespace

bool InputFeeder::check(const Script& script, const std::string& sourceName, std::string& error)
{
    if (script.commands().empty()) {
        error = sourceName + ": there is no input in it to post during --timedemo";
        return false;
    }
    for (const Script::Command& c : script.commands()) {
        if (!ScriptInput::isInput(c.kind)) {
            const char* name = Script::nameOf(c.kind);
            error = sourceName + ":" + std::to_string(c.line) + ": " + name +
                    " cannot be carried out while --timedemo runs; only input is posted";
            return false;
        }
    }
    return true;
}

InputFeeder::InputFeeder(Script script) : script(std::move(script)) {}

InputFeeder::~InputFeeder()
{
    stop();
}

void InputFeeder::start(LoaderCanvas* c)
{
    std::lock_guard<std::mutex> hold(lifecycle);
    if (stopped || thread.joinable() || !c || script.commands().empty())
        return;
    canvas = c;
    window = c->canvasComponent()->getWindow();
    // The script's frame 0 is the frame posting starts at, however late the thread
    // itself gets going: the frames run on meanwhile, and input due by then goes at once.
    const int64_t base = c->getFrameCount();
    thread = std::thread([this, base] { run(base); });
}

void InputFeeder::stop()
{
    std::lock_guard<std::mutex> hold(lifecycle);
    stopped = true;
    {
        std::lock_guard<std::mutex> sleeping(sleepLock);
        stopRequested = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
    // Let go here, not on the feeder's thread: the last reference may be this one.
    canvas = nullptr;
}

void InputFeeder::run(int64_t base)
{
    const auto& commands = script.commands();
    const int64_t length = int64_t(commands.back().frame) + 1;
    size_t next = 0;
    while (!stopRequested) {
        const int64_t now = canvas->getFrameCount();
        while (next < commands.size() && base + commands[next].frame <= now && !stopRequested) {
            // The board changes under the script while it is posted: a cell with no
            // ball at this moment is passed over, as a person's click would miss.
            std::string missed;
            ScriptInput::post(window, *canvas, commands[next++], missed);
            posted_++;
        }
        if (next == commands.size()) {
            next = 0;
            base += length;
            rounds_++;
            continue;
        }
        std::unique_lock<std::mutex> sleeping(sleepLock);
        wake.wait_for(sleeping, kLookInterval, [this] { return stopRequested.load(); });
    }
    platform::SdlThread::releaseThreadState();
}
