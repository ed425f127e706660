#pragma once

#include <atomic>

// Drives a canvas frame by frame instead of by the clock (scripted runs, timing runs).
// With a hook set, each pass of the render thread goes:
//   beforeLogicStep(frame); wait until the input thread has handled everything queued;
//   the logic step; wait again; paint.
// Input given to the canvas inside beforeLogicStep is therefore handled before that step,
// and whatever the step posted to the game itself (the demo's moves) is handled before
// the paint and before the next beforeLogicStep looks at the game. Nothing is paced and
// no paint is skipped.
//
// The hook is borrowed: it must outlive the canvas's run (clear it or stop the canvas first).
class StepHook {
public:
    virtual ~StepHook() = default;
    // Called on the render thread without any lock held; frame is the number of logic steps
    // run so far. stopping becomes true when the canvas is being stopped: a hook that waits
    // for another thread (the window's, which is the one stopping the canvas) must give up then.
    virtual void beforeLogicStep(int frame, const std::atomic<bool>& stopping) = 0;
};
