#pragma once

// Drives a canvas frame by frame instead of by the clock (scripted runs, timing runs).
// With a hook set, the render thread calls beforeLogicStep before every logic step, then
// waits until the input queue is empty and the input thread is idle, then runs the logic
// step and paints, with no pacing and no skipped paints. Input given to the canvas inside
// beforeLogicStep is therefore handled before that step.
//
// The hook is borrowed: it must outlive the canvas's run (clear it or stop the canvas first).
class StepHook {
public:
    virtual ~StepHook() = default;
    // Called on the render thread without any lock held; frame is the number of logic steps
    // run so far.
    virtual void beforeLogicStep(int frame) = 0;
};
