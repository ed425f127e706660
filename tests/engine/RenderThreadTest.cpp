#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "FakeFrameClock.h"
#include "engine/GameCanvas.h"
#include "engine/RenderThread.h"
#include "graphics/Rectangle.h"
#include "runtime/Exception.h"
#include "window/Event.h"
#include "window/StepHook.h"

namespace {

struct Pass {
    int64_t startedAt;
    int64_t lastLateness;  // of the pass before
    bool painted;
    int64_t paintedAt = -1;
};

// A canvas whose logic step takes a given time on a fake clock and that records each pass
// of the frame loop. Paints take no time.
class PacedCanvas : public GameCanvas {
public:
    PacedCanvas(int logicMs, bool skipping) : logic(logicMs)
    {
        frameSkipping = skipping;
        setFrameClock(clock.get());
    }

    void updateSprites() override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            passes.push_back({clock->now(), getFrameStats().lastLateness, false});
            const int pass = static_cast<int>(passes.size());
            if (pass >= throwFromPass && pass <= throwToPass)
                throw new lang::Exception("a failing logic step");
        }
        GameCanvas::updateSprites();
        clock->advance(logic);
        changed.notify_all();
    }

    void render() override
    {
        std::lock_guard<std::mutex> hold(lock);
        passes.back().painted = true;
        passes.back().paintedAt = clock->now();
        dirty = false;
    }

    // Runs the frame loop until it has made `count` passes; answers the first `count`.
    std::vector<Pass> run(int count)
    {
        auto thread = lang::adopt(new RenderThread(this));
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait_for(hold, std::chrono::seconds(20), [&] { return static_cast<int>(passes.size()) > count; });
        }
        thread->requestStop();
        thread->join(0);
        std::lock_guard<std::mutex> hold(lock);
        return std::vector<Pass>(passes.begin(), passes.begin() + std::min<size_t>(passes.size(), count));
    }

    lang::Ref<FakeFrameClock> clock = lang::make<FakeFrameClock>();
    int throwFromPass = -1;
    int throwToPass = -1;

private:
    const int logic;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Pass> passes;
};

std::string paintPattern(const std::vector<Pass>& passes)
{
    std::string s;
    for (const Pass& p : passes)
        s += p.painted ? 'P' : '-';
    return s;
}

// 70 ms of logic against 40 ms frames: paint (-30), skip (-60), skip (-90), paint because
// two were skipped (-120), skip and forgive the backlog (-150); then all over again.
TEST(RenderThread, SlowLogicSkipsPaintsInACycleOfFive)
{
    auto canvas = lang::make<PacedCanvas>(70, true);
    std::vector<Pass> passes = canvas->run(11);
    EXPECT_EQ(paintPattern(passes), "P--P-P--P-P");
    std::vector<int64_t> lateness;
    for (size_t i = 1; i < passes.size(); i++)
        lateness.push_back(passes[i].lastLateness);
    EXPECT_EQ(lateness, (std::vector<int64_t>{-30, -60, -90, -120, -150, -30, -60, -90, -120, -150}));
    for (size_t i = 0; i < passes.size(); i++)
        EXPECT_EQ(passes[i].startedAt, 70 * static_cast<int64_t>(i)) << "logic runs in every pass, unpaced";
    EXPECT_GE(canvas->getFrameStats().skippedPaints, 6);
}

TEST(RenderThread, WithoutFrameSkippingEveryPassPaints)
{
    auto canvas = lang::make<PacedCanvas>(70, false);
    EXPECT_EQ(paintPattern(canvas->run(8)), "PPPPPPPP");
}

TEST(RenderThread, QuickLogicIsPacedToTheFrameInterval)
{
    auto canvas = lang::make<PacedCanvas>(10, true);
    std::vector<Pass> passes = canvas->run(5);
    for (size_t i = 0; i < passes.size(); i++) {
        EXPECT_EQ(passes[i].startedAt, 40 * static_cast<int64_t>(i));
        EXPECT_TRUE(passes[i].painted);
    }
}

// Minimised: nothing is painted, and the loop wakes once a second to take the logic steps
// that came due meanwhile, one after another, so that no step is lost or runs early.
TEST(RenderThread, HiddenItPaintsNothingAndTakesTheDueStepsOnceASecond)
{
    auto canvas = lang::make<PacedCanvas>(0, true);
    canvas->setShown(false);
    std::vector<Pass> passes = canvas->run(51);
    EXPECT_EQ(paintPattern(passes), std::string(51, '-'));
    std::vector<int64_t> wakes;
    for (size_t i = 0; i < passes.size(); i++) {
        const int64_t due = 40 * static_cast<int64_t>(i);
        EXPECT_GE(passes[i].startedAt, due) << "pass " << i << " ran before its time";
        EXPECT_LT(passes[i].startedAt - due, RenderThread::kHiddenSleep) << "pass " << i << " waited too long";
        if (wakes.empty() || wakes.back() != passes[i].startedAt)
            wakes.push_back(passes[i].startedAt);
    }
    EXPECT_EQ(wakes, (std::vector<int64_t>{0, 1000, 2000}));
}

// A canvas that allows running ahead and changes its picture every fifth step.
class StillCanvas : public PacedCanvas {
public:
    StillCanvas() : PacedCanvas(0, true) {}
    bool mayRunAhead() override { return true; }
    void updateSprites() override
    {
        PacedCanvas::updateSprites();
        if (getFrameCount() % 5 == 0) {
            Rectangle star(10, 10, 20, 20);
            markDirty(&star);
        }
    }
};

// Running ahead, the steps that change nothing follow each other at once and the loop
// sleeps only until a changed frame is due: one wake-up for each picture, none between,
// and no picture shown before its time.
TEST(RenderThread, RunningAheadWakesOnlyForFramesThatChangeThePicture)
{
    auto canvas = lang::make<StillCanvas>();
    std::vector<Pass> passes = canvas->run(25);
    EXPECT_EQ(paintPattern(passes), "----P----P----P----P----P");
    std::vector<int64_t> wakes;
    for (size_t i = 0; i < passes.size(); i++) {
        if (wakes.empty() || wakes.back() != passes[i].startedAt)
            wakes.push_back(passes[i].startedAt);
        if (passes[i].painted) {
            EXPECT_EQ(passes[i].paintedAt, 40 * static_cast<int64_t>(i + 1)) << "pass " << i << " shown off its time";
        }
    }
    EXPECT_EQ(wakes, (std::vector<int64_t>{0, 200, 400, 600, 800}));
}

// A clock on which the player does something at 100 ms, during the loop's sleep.
class PlayerClock : public FakeFrameClock {
public:
    void sleepUntil(int64_t until) override
    {
        if (!woken && now() < 100 && until > 100) {
            woken = true;
            FakeFrameClock::sleepUntil(100);
            return;
        }
        FakeFrameClock::sleepUntil(until);
    }

private:
    bool woken = false;
};

// Woken while it runs ahead, the loop paints the next changed frame at once, the answer to
// what the player did, and stays within its lead of the schedule all the same.
TEST(RenderThread, RunningAheadAnswersThePlayerAtOnceWithoutLeavingTheSchedule)
{
    auto canvas = lang::make<StillCanvas>();
    auto clock = lang::make<PlayerClock>();
    canvas->setFrameClock(clock.get());
    canvas->clock = clock;
    std::vector<Pass> passes = canvas->run(40);
    EXPECT_EQ(paintPattern(passes).substr(0, 10), "----P----P");
    EXPECT_EQ(passes[4].paintedAt, 100) << "the sleep for the fifth frame ended when the player acted";
    EXPECT_EQ(passes[9].paintedAt, 100) << "the next changed frame answers at once";
    EXPECT_EQ(passes[14].paintedAt, 600) << "and after it the frames are shown when due again";
    for (size_t i = 0; i < passes.size(); i++)
        EXPECT_LE(40 * static_cast<int64_t>(i) - passes[i].startedAt, 40 * RenderThread::kMaxLead) << "pass " << i;
}

// The same fault in two passes in a row: both are skipped, the loop goes on, and the
// fault is told once on standard error.
TEST(RenderThread, AFailingPassDoesNotEndTheLoopAndIsToldOnce)
{
    auto canvas = lang::make<PacedCanvas>(10, true);
    canvas->throwFromPass = 2;
    canvas->throwToPass = 3;
    testing::internal::CaptureStderr();
    std::vector<Pass> passes = canvas->run(5);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_EQ(passes.size(), 5u);
    EXPECT_FALSE(passes[1].painted);
    EXPECT_FALSE(passes[2].painted);
    EXPECT_TRUE(passes[4].painted);
    EXPECT_EQ(told, "sprongle: the frame loop's logic step failed: a failing logic step\n");
}

// Unpaced stepping: input given in the hook before step N is handled before step N runs.
class SteppedCanvas : public GameCanvas, public StepHook {
public:
    SteppedCanvas() { setStepHook(this); }

    void beforeLogicStep(int frame, const std::atomic<bool>&) override
    {
        std::lock_guard<std::mutex> hold(lock);
        hookFrames.push_back(frame);
        if (frame == 3 || frame == 5) {
            auto e = lang::make<Event>(this, Event::MOUSE_DOWN, this);
            e->x = frame;
            postEvent(e.get());
        }
    }

    void handleEvent() override
    {
        std::lock_guard<std::mutex> hold(lock);
        handled.push_back({currentEvent ? currentEvent->x : -1, getFrameCount()});
    }

    void updateSprites() override
    {
        GameCanvas::updateSprites();
        steps++;
    }

    std::mutex lock;
    std::vector<int> hookFrames;
    std::vector<std::pair<int, int>> handled;  // (event, frame count when handled)
    std::atomic<int> steps{0};
};

TEST(RenderThread, SteppingHandsInputOverBeforeTheNextLogicStep)
{
    auto canvas = lang::make<SteppedCanvas>();
    canvas->start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (canvas->getFrameCount() < 8 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    canvas->stop();
    canvas->setStepHook(nullptr);

    std::lock_guard<std::mutex> hold(canvas->lock);
    ASSERT_GE(canvas->hookFrames.size(), 8u);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(canvas->hookFrames[i], i);
    ASSERT_GE(canvas->handled.size(), 3u);
    EXPECT_EQ(canvas->handled[0], std::make_pair(-1, 0)) << "once with no event at the start";
    EXPECT_EQ(canvas->handled[1], std::make_pair(3, 3));
    EXPECT_EQ(canvas->handled[2], std::make_pair(5, 5));
}

} // namespace
