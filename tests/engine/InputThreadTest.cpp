#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "CanvasWindow.h"
#include "FakeFrameClock.h"
#include "Picture.h"
#include "engine/GameCanvas.h"
#include "graphics/Image.h"
#include "runtime/Exception.h"
#include "window/Event.h"

namespace {

using namespace std::chrono_literals;

// Records the events the input thread hands over; can hold the first one back until
// released, so that later events pile up in the queue meanwhile.
class RecordingCanvas : public GameCanvas {
public:
    RecordingCanvas() { setFrameClock(clock.get()); }

    void handleEvent() override
    {
        std::unique_lock<std::mutex> hold(lock);
        seen.push_back(currentEvent ? currentEvent->x : -1);
        changed.notify_all();
        if (currentEvent && currentEvent->x < 0)
            throw new lang::Exception("no ball under the pointer");
        if (currentEvent && holdFirst) {
            holdFirst = false;
            changed.wait(hold, [&] { return released; });
        }
    }

    bool waitForSeen(size_t count)
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, 10s, [&] { return seen.size() >= count; });
    }

    void letGo()
    {
        std::lock_guard<std::mutex> hold(lock);
        released = true;
        changed.notify_all();
    }

    std::vector<int> seenSoFar()
    {
        std::lock_guard<std::mutex> hold(lock);
        return seen;
    }

    int queued() { return inputQueue.size(); }

    lang::Ref<FakeFrameClock> clock = lang::make<FakeFrameClock>();
    bool holdFirst = false;

private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> seen;
    bool released = false;
};

lang::Ref<Event> mouseEvent(GameCanvas* canvas, int id, int x)
{
    auto e = lang::make<Event>(canvas, id, canvas);
    e->x = x;
    return e;
}

TEST(InputThread, EventsAreHandledOneAtATimeInArrivalOrder)
{
    auto canvas = lang::make<RecordingCanvas>();
    canvas->holdFirst = true;
    EXPECT_FALSE(canvas->mouseDown(mouseEvent(canvas.get(), Event::MOUSE_DOWN, 100).get(), 0, 0));

    canvas->start();
    ASSERT_TRUE(canvas->waitForSeen(1));
    EXPECT_EQ(canvas->seenSoFar(), std::vector<int>{-1}) << "once with no event, and nothing from before the start";

    EXPECT_TRUE(canvas->mouseDown(mouseEvent(canvas.get(), Event::MOUSE_DOWN, 1).get(), 0, 0));
    ASSERT_TRUE(canvas->waitForSeen(2));
    // The first event is still being handled: these wait in the queue.
    canvas->mouseDrag(mouseEvent(canvas.get(), Event::MOUSE_DRAG, 2).get(), 0, 0);
    canvas->mouseUp(mouseEvent(canvas.get(), Event::MOUSE_UP, 3).get(), 0, 0);
    canvas->mouseMove(mouseEvent(canvas.get(), Event::MOUSE_MOVE, 4).get(), 0, 0);
    EXPECT_EQ(canvas->queued(), 3);
    canvas->letGo();
    ASSERT_TRUE(canvas->waitForSeen(5));

    canvas->stop();
    EXPECT_TRUE(canvas->mouseDown(mouseEvent(canvas.get(), Event::MOUSE_DOWN, 9).get(), 0, 0))
        << "a stopped canvas has still started";
    EXPECT_EQ(canvas->queued(), 0) << "but drops the event";
    EXPECT_EQ(canvas->seenSoFar(), (std::vector<int>{-1, 1, 2, 3, 4}));
}

// An event whose handling fails (negative x here) is dropped, the fault is told once
// however often it comes back, and the events after it are handled as usual.
TEST(InputThread, AFailingEventIsToldOnceAndTheNextAreHandled)
{
    auto canvas = lang::make<RecordingCanvas>();
    canvas->holdFirst = true;
    canvas->start();
    ASSERT_TRUE(canvas->waitForSeen(1));
    testing::internal::CaptureStderr();
    // The first event is held, so the rest are all queued when it is let go.
    canvas->mouseDown(mouseEvent(canvas.get(), Event::MOUSE_DOWN, 1).get(), 0, 0);
    ASSERT_TRUE(canvas->waitForSeen(2));
    for (int x : {-2, 5, -3, 6})
        canvas->mouseDown(mouseEvent(canvas.get(), Event::MOUSE_DOWN, x).get(), 0, 0);
    canvas->letGo();
    const bool handledAll = canvas->waitForSeen(6);
    canvas->stop();
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(handledAll);
    EXPECT_EQ(canvas->seenSoFar(), (std::vector<int>{-1, 1, -2, 5, -3, 6}));
    EXPECT_EQ(told, "sprongle: the input thread's handling of an event failed: no ball under the pointer\n");
}

// The S key switches the sound once started; the window paint copies the back buffer and
// has the exposed area painted again by the next frame; start again after a stop runs again.
TEST(InputThread, StartedCanvasTakesKeysAndWindowPaintsAndRestarts)
{
    auto canvas = lang::make<RecordingCanvas>();
    CanvasWindow window(canvas.get(), 32, 24);
    auto key = mouseEvent(canvas.get(), Event::KEY_PRESS, 0);
    canvas->start();
    EXPECT_TRUE(canvas->keyDown(key.get(), 'S'));
    EXPECT_FALSE(canvas->isSoundEnabled());
    EXPECT_TRUE(canvas->keyDown(key.get(), 's'));
    EXPECT_TRUE(canvas->isSoundEnabled());
    EXPECT_FALSE(canvas->keyDown(key.get(), 'x'));
    ASSERT_TRUE(canvas->waitForSeen(1));
    canvas->stop();

    lang::Ref<Image> back = canvas->getBackBuffer();
    fillImage(*back, 0, 0, 32, 24, 0xFF00FF00);
    canvas->repaint();
    window.pump();
    EXPECT_EQ(Picture(32, 24, 0xFF00FF00).differences(window.windowPicture().pixels.data(), 32), 0);

    canvas->start();
    EXPECT_TRUE(canvas->isStarted());
    EXPECT_FALSE(canvas->isStopped());
    ASSERT_TRUE(canvas->waitForSeen(2));
    EXPECT_TRUE(canvas->mouseDown(mouseEvent(canvas.get(), Event::MOUSE_DOWN, 7).get(), 0, 0));
    ASSERT_TRUE(canvas->waitForSeen(3));
    canvas->stop();
    EXPECT_EQ(canvas->seenSoFar(), (std::vector<int>{-1, -1, 7}));
}

} // namespace
