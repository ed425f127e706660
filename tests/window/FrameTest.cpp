/*
 * Checks how frames and components behave in a running message loop: painting, closing, full
 * screen, focus, calls from other threads and failures in handlers. Requests made from another
 * thread are only posted, and take effect when the main thread pumps. Several tests therefore look
 * at the state twice, before pump and after it.
 */
#include "WindowFixture.h"

#include "platform/SdlInput.h"
#include "runtime/Exception.h"

#include <SDL.h>

#include <thread>

namespace {

// Reads one pixel at client coordinates of the window. The buffer has its own origin, so the place
// that clientBuffer reports in area has to be added to x and y.
std::uint32_t pixel(platform::WindowId w, int x, int y)
{
    platform::SurfaceRect area;
    auto buffer = platform::WindowSystem::clientBuffer(w, area);
    return buffer->row(area.y + y)[area.x + x];
}

// A frame whose close request does nothing.
class StubbornFrame : public Frame {
public:
    void onClose() override {}
};

// Counts the cursor requests that reach the window.
class CursorWatcher : public Component {
public:
    // Counts and then hands the message on, so the component still behaves as it would without the
    // counter.
    std::intptr_t handleMessage(const platform::Message& m) override
    {
        if (m.id == platform::MessageId::SetCursor)
            ++requests;
        return Component::handleMessage(m);
    }
    int requests = 0;
};

} // namespace

using FrameTest = WindowFixture;

TEST_F(FrameTest, PaintingFillsEachComponentsAreaWithItsBackground)
{
    Color red(0xFFFF0000u), blue(0xFF0000FFu);
    frame->setBackground(&red);
    child->setBackground(&blue);
    frame->repaint();
    pump();
    // The child covers 200 by 100 pixels from (100, 50). Its last pixel is therefore (299, 149),
    // and (300, 150) belongs to the frame again; these points catch an edge that is off by one.
    EXPECT_EQ(pixel(frame->getWindow(), 10, 10), 0xFFFF0000u);
    EXPECT_EQ(pixel(frame->getWindow(), 100, 50), 0xFF0000FFu) << "the child lies on top of its parent";
    EXPECT_EQ(pixel(frame->getWindow(), 299, 149), 0xFF0000FFu);
    EXPECT_EQ(pixel(frame->getWindow(), 300, 150), 0xFFFF0000u);
    child->setVisible(false);
    pump();
    EXPECT_EQ(pixel(frame->getWindow(), 150, 100), 0xFFFF0000u) << "a hidden child's area is the parent's again";
}

TEST_F(FrameTest, CloseRequestIsTheFramesToAnswer)
{
    auto stubborn = lang::make<StubbornFrame>();
    Rectangle whole(0, 0, 640, 480);
    ASSERT_TRUE(stubborn->create(nullptr, &whole));
    pushWindowEvent(stubborn->getWindow(), SDL_WINDOWEVENT_CLOSE);
    pushWindowEvent(frame->getWindow(), SDL_WINDOWEVENT_CLOSE);
    pump();
    EXPECT_NE(stubborn->getWindow(), 0u) << "without an onClose that acts the window stays";
    EXPECT_EQ(frame->getWindow(), 0u) << "a plain frame's onClose destroys its window";
    EXPECT_EQ(child->getWindow(), 0u) << "and its children with it";
    // Its onClose does nothing, so the window has to be destroyed directly.
    platform::WindowSystem::destroy(stubborn->getWindow());
}

TEST_F(FrameTest, MaximisingSwitchesToFullScreen)
{
    pushWindowEvent(frame->getWindow(), SDL_WINDOWEVENT_MAXIMIZED);
    pump();
    EXPECT_TRUE(frame->isFullScreen());
    frame->setFullScreen(false, false);
    EXPECT_FALSE(frame->isFullScreen());
}

TEST_F(FrameTest, CloseFromAnotherThreadDestroysOnTheMainThread)
{
    // Joining first makes sure that close has returned before the check, so a window that is still
    // there shows that the work was put off and not that the thread was late.
    std::thread([&] { frame->close(); }).join();
    EXPECT_NE(frame->getWindow(), 0u) << "only posted so far";
    pump();
    EXPECT_EQ(frame->getWindow(), 0u);
}

TEST_F(FrameTest, CursorAndFocusRequestsFromOtherThreadsWaitForTheMainThread)
{
    auto watcher = lang::make<CursorWatcher>();
    Rectangle area(0, 0, 50, 50);
    ASSERT_TRUE(watcher->create(frame.get(), &area));
    pump();
    // Messages from creating the component may already have been counted; from here on only the
    // thread's request should be.
    watcher->requests = 0;
    std::thread([&] {
        watcher->setCursor(Cursor::hand);
        watcher->requestFocus();
    }).join();
    EXPECT_EQ(watcher->requests, 0);
    EXPECT_NE(platform::WindowSystem::focus(), watcher->getWindow());
    pump();
    EXPECT_EQ(watcher->requests, 1);
    EXPECT_EQ(platform::WindowSystem::focus(), watcher->getWindow());
}

TEST_F(FrameTest, ActivationGivesTheFocusBackToTheLastWindowThatAskedForIt)
{
    child->requestFocus();
    pump();
    // Setting the focus directly does not count as asking for it, so the child remains the one to
    // get it back.
    platform::WindowSystem::setFocus(frame->getWindow());
    pushWindowEvent(frame->getWindow(), SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    EXPECT_EQ(platform::WindowSystem::focus(), child->getWindow());
}

namespace {

// A component whose paint fails as game code sometimes does.
class FailingPaint : public Component {
public:
    void paint(Graphics*) override
    {
        // Counted before the throw, so that failed paints are included.
        paints++;
        throw new lang::Exception("paint failed: no picture");
    }
    int paints = 0;
};

} // namespace

TEST_F(FrameTest, AFailureInAHandlerIsNamedOnceAndTheLoopGoesOn)
{
    auto failing = lang::make<FailingPaint>();
    Rectangle area(0, 0, 20, 20);
    ASSERT_TRUE(failing->create(frame.get(), &area));
    failing->setVisible(true);
    testing::internal::CaptureStderr();
    platform::Message m;
    // Painted twice: the same failure is named once, not at every paint.
    for (int paint = 0; paint < 2; paint++) {
        failing->repaint();
        // The queue is emptied inside each round, so that the second repaint is asked for only
        // after the first has been handled and has failed.
        while (platform::WindowSystem::peekMessage(m))
            Component::dispatch(m);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(failing->paints, 2);
    // Comparing the entire output makes a second report of the same failure fail the test.
    EXPECT_EQ(said, "sprongle: the window thread's handling of a message failed: paint failed: no picture\n");
    platform::SdlInput::button(child->getWindow(), 5, 5, false, true);
    pump();
    ASSERT_FALSE(log.empty()) << "later messages are still handled";
    EXPECT_EQ(log.back().id, Event::MOUSE_DOWN);
}
