#pragma once

#include "platform/WindowMessage.h"
#include "runtime/Ref.h"
#include "window/LoaderCanvas.h"
#include "window/Script.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// Posts a script's mouse and keyboard input into a running game from a thread of
// its own, over and over, while a timing run steps the game as fast as it goes.
// The input takes the way a person's does (SDL's event queue, the window, the
// canvas's input queue) and nobody waits for it to arrive: it comes in while the
// game's threads are busy, which is what a long run under the sanitizers is for.
//
// A command for script frame F goes out once the canvas has stepped base + F
// frames; base starts at the canvas's frame count when start() is called and
// grows by the script's length (its last frame + 1) each time round.
class InputFeeder {
public:
    // Only input can be posted this way: false, with error naming the line, for a
    // dump, shot or quit (they need the stepping that a timing run does not
    // give), and for a script with nothing in it.
    static bool check(const Script& script, const std::string& sourceName, std::string& error);

    // The script must have passed check().
    explicit InputFeeder(Script script);
    ~InputFeeder();

    InputFeeder(const InputFeeder&) = delete;
    InputFeeder& operator=(const InputFeeder&) = delete;

    // Starts posting to the canvas's window once; nothing after stop(). The canvas
    // is kept alive until stop(), as the window may let it go first.
    void start(LoaderCanvas* canvas);
    // Ends the posting within a few milliseconds and waits for the thread; from any
    // thread but the feeder's own, as often as wanted.
    void stop();

    // Commands posted so far, and how often the whole script was.
    int64_t posted() const { return posted_; }
    int64_t rounds() const { return rounds_; }

private:
    void run(int64_t base);

    Script script;
    lang::Ref<LoaderCanvas> canvas;
    platform::WindowId window = 0;

    // Held while starting and stopping, so that the two never cross.
    std::mutex lifecycle;
    bool stopped = false;
    std::thread thread;

    // The thread's sleep between looks at the frame count, cut short by stop().
    std::mutex sleepLock;
    std::condition_variable wake;
    std::atomic<bool> stopRequested{false};

    std::atomic<int64_t> posted_{0};
    std::atomic<int64_t> rounds_{0};
};
