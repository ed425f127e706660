// Stopping the canvas wakes its input thread: every exit of the game stops the canvas,
// and an input thread left to sleep out its wait for events held each one up by up
// to three seconds.

#include "engine/GameCanvas.h"
#include "engine/InputThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class IdleCanvas : public GameCanvas {
public:
    void handleEvent() override { ++handled; }
    std::atomic<int> handled{0};
};

TEST(CanvasStop, AnIdleInputThreadStopsAtOnce)
{
    for (int run = 0; run < 3; ++run) {
        auto canvas = lang::make<IdleCanvas>();
        canvas->start();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (canvas->handled == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(canvas->handled, 1);
        // Now the input thread waits for events.
        std::this_thread::sleep_for(20ms);
        const auto before = std::chrono::steady_clock::now();
        canvas->stop();
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_LT(took, std::chrono::milliseconds(InputThread::kQueueWait * 2 / 3))
            << "stop took " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        canvas->destroy();
    }
}

}  // namespace
