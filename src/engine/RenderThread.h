#pragma once

#include <atomic>

#include "runtime/Thread.h"

class FrameClock;
class GameCanvas;

// The frame loop: the canvas's logic step, then its paint, every frameInterval ms against
// an ideal schedule that starts with the thread. When it runs late it skips paints, at
// most two in a row, never a logic step; a backlog of more than 100 ms is forgiven rather
// than caught up. With a step hook on the canvas it runs unpaced instead (see StepHook).
class RenderThread : public lang::Thread {
public:
    // Starts the thread at once. The canvas is not counted: it joins the thread in stop().
    explicit RenderThread(GameCanvas* canvas);

    bool instanceOf(const char* className) const override;
    void run() override;
    void requestStop() { stopRequested = true; }

    // A paint is due while the slack (ms left until the next frame is due) is at least
    // this: the loop is at most 39 ms late.
    static constexpr int kPaintSlack = -39;
    // Paints skipped in a row before one is forced.
    static constexpr int kMaxSkippedPaints = 2;
    // With less slack than this (ms), further behind, the schedule is moved to now.
    static constexpr int kForgiveSlack = -100;
    // While nobody sees the picture the loop sleeps this long (ms) between runs of the
    // logic steps that came due meanwhile: one wake-up a second instead of one a frame.
    static constexpr int kHiddenSleep = 1000;
    // Frames the loop may take ahead of time while the game allows it and nothing
    // changes on screen: a still pause screen wakes less than twice a second.
    static constexpr int kMaxLead = 13;

private:
    // What a failed pass reports as having failed: it goes on with the next pass either way.
    static constexpr const char* kLogicStep = "the frame loop's logic step";
    static constexpr const char* kPaint = "the frame loop's paint";

    void runPaced();
    void runStepped();
    void runAhead(FrameClock* clock, int64_t slack, int64_t tickStart, int interval, int64_t& ticksTaken);

    GameCanvas* canvas;
    std::atomic<bool> stopRequested{false};
    // Running ahead, the player woke the loop: the next changed frame is painted at once.
    bool answerAtOnce = false;
};
