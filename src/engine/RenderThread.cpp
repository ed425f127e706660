#include "engine/RenderThread.h"

#include <algorithm>

#include "engine/FrameClock.h"
#include "engine/GameCanvas.h"
#include "platform/SdlThread.h"
#include "runtime/Exception.h"
#include "runtime/FaultReport.h"
#include "window/StepHook.h"

RenderThread::RenderThread(GameCanvas* owner) : canvas(owner)
{
    start();
}

bool RenderThread::instanceOf(const char* className) const
{
    return isClassName(className, "RenderThread") || Thread::instanceOf(className);
}

void RenderThread::run()
{
    if (canvas->getStepHook())
        runStepped();
    else
        runPaced();
    // Sounds are started from here; a failed one leaves SDL's error text on this thread.
    platform::SdlThread::releaseThreadState();
}

// The slack, the time left until the next frame is due (negative when late), is measured
// against an ideal schedule (start + interval x frame); the waits
// follow a periodic tick from the thread's start, like a timer that sets an auto-reset
// event: ticks missed while busy collapse into one, and the period never drifts.
void RenderThread::runPaced()
{
    FrameClock* clock = canvas->getFrameClock();
    const int interval = canvas->frameInterval > 0 ? canvas->frameInterval : 1;
    const int64_t tickStart = clock->now();
    int64_t ticksTaken = 0;
    int64_t scheduleStart = tickStart;
    int64_t frameNumber = 0;
    int skipped = 0;
    while (!stopRequested) {
        const char* step = kLogicStep;
        try {
            canvas->timedLogicStep();
            frameNumber++;
            int64_t now = clock->now();
            int64_t slack = scheduleStart + interval * frameNumber - now;
            if (!canvas->isShown()) {
                // Nothing is painted, and the logic keeps the schedule in runs: the steps
                // due are taken one after another, then the loop sleeps until more are
                // due or the picture is shown again. No backlog is forgiven: the game's
                // clock goes on as if every frame had been shown.
                canvas->notePace(slack, false);
                if (slack > 0) {
                    clock->sleepUntil(now + std::max<int64_t>(slack, kHiddenSleep));
                    ticksTaken = (clock->now() - tickStart) / interval;
                }
                continue;
            }
            if (canvas->mayRunAhead()) {
                runAhead(clock, slack, tickStart, interval, ticksTaken);
                skipped = 0;
                continue;
            }
            if (canvas->runningAhead.exchange(false) && slack > interval) {
                // Back from running ahead (the game goes on): the schedule starts again from
                // now, rather than holding the game still until the time taken ahead is over.
                scheduleStart = now + interval - interval * frameNumber;
                slack = interval;
            }
            bool paint = slack >= kPaintSlack || !canvas->frameSkipping || skipped >= kMaxSkippedPaints;
            canvas->notePace(slack, !paint);
            if (paint) {
                step = kPaint;
                canvas->render();
                skipped = 0;
            } else {
                skipped++;
                if (slack < kForgiveSlack)
                    scheduleStart = now - interval * frameNumber;
            }
            if (slack > 0) {
                int64_t waitStart = clock->now();
                int64_t ticksPassed = (waitStart - tickStart) / interval;
                if (ticksPassed > ticksTaken) {
                    ticksTaken = ticksPassed;
                } else {
                    int64_t nextTick = tickStart + (ticksTaken + 1) * interval;
                    int64_t deadline = waitStart + slack;
                    if (nextTick <= deadline) {
                        clock->sleepUntil(nextTick);
                        ticksTaken++;
                    } else {
                        clock->sleepUntil(deadline);
                    }
                }
            }
        } catch (lang::Exception* e) {
            lang::FaultReport::standard().report(step, e);
            lang::Thread::sleep(interval);
            e->release();
        }
    }
}

// While the game allows it (its picture is all there is, as in a pause), a step that
// changed nothing on screen is followed at once by the next, up to kMaxLead frames ahead
// of the schedule; the loop sleeps only before a frame that changed something, until that
// frame is due, and then paints it. The steps and their order are the same; only the
// waits between them go. A player's key, click or pointer move ends the sleep (GameCanvas
// wakes the clock), and the next frame that changes the picture, the one that shows what
// the player did, is painted at once instead of when due. The schedule is not moved: the
// loop never gets more than kMaxLead frames ahead of it, however often it is woken.
void RenderThread::runAhead(FrameClock* clock, int64_t slack, int64_t tickStart, int interval, int64_t& ticksTaken)
{
    canvas->runningAhead = true;
    if (!canvas->dirty && slack < int64_t(kMaxLead) * interval) {
        canvas->notePace(slack, false);
        return;
    }
    if (canvas->dirty && answerAtOnce) {
        answerAtOnce = false;
    } else if (slack > 0) {
        // This frame was taken before anything the player does during the sleep: the
        // answer is in a later one.
        const int64_t due = clock->now() + slack;
        clock->sleepUntil(due);
        const int64_t woke = clock->now();
        answerAtOnce = woke < due;
        ticksTaken = (woke - tickStart) / interval;
    }
    canvas->notePace(std::min<int64_t>(slack, 0), false);
    canvas->render();
}

void RenderThread::runStepped()
{
    StepHook* hook = canvas->getStepHook();
    while (!stopRequested) {
        const char* step = kLogicStep;
        try {
            hook->beforeLogicStep(canvas->getFrameCount(), stopRequested);
            canvas->waitInputIdle(stopRequested);
            if (stopRequested)
                break;
            canvas->timedLogicStep();
            // A step may post messages to the game itself (the demo posts its moves). They
            // are handled before the paint, so that what the hook sees next (a dump of the
            // game, a shot of its picture) never depends on how far the input thread got.
            canvas->waitInputIdle(stopRequested);
            if (stopRequested)
                break;
            canvas->notePace(0, false);
            step = kPaint;
            canvas->render();
        } catch (lang::Exception* e) {
            lang::FaultReport::standard().report(step, e);
            lang::Thread::sleep(canvas->frameInterval);
            e->release();
        }
    }
}
