#pragma once

#include <atomic>

#include "runtime/Thread.h"

class GameCanvas;

// Hands the canvas's queued mouse events to handleEvent one at a time, in arrival order,
// so game logic never runs on the window thread. The first pass calls handleEvent once with
// no event. A stop request wakes a wait for events at once; a handleEvent in progress
// finishes first.
class InputThread : public lang::Thread {
public:
    // Starts the thread at once. The canvas is not counted: it joins the thread in stop().
    explicit InputThread(GameCanvas* canvas);

    bool instanceOf(const char* className) const override;
    void run() override;
    void requestStop();

    // Longest wait for an event before the queue is looked at again (ms).
    static constexpr int kQueueWait = 3000;

private:
    GameCanvas* canvas;
    std::atomic<bool> stopRequested{false};
};
