#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Synchronized.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace lang;
using namespace std::chrono_literals;

namespace {

// Whether another thread can take and leave the monitor within a second.
bool othersCanEnter(Object& object)
{
    auto entered = std::async(std::launch::async, [&] {
        object.sync();
        object.unsync();
    });
    const bool done = entered.wait_for(1s) == std::future_status::ready;
    if (!done)
        entered.wait(); // blocks: the test has already failed, and would hang here
    return done;
}

} // namespace

TEST(MonitorTest, WaitReleasesEveryLevelAndRestoresThem)
{
    Object object;
    object.sync();
    object.sync();
    object.sync();
    std::atomic<bool> enteredDuringWait{false};
    std::thread other([&] {
        object.sync();
        enteredDuringWait = true;
        object.unsync();
    });
    while (!enteredDuringWait)
        object.wait(10);
    other.join();

    // Back at depth 3: two unsyncs still leave it held, the third frees it.
    object.unsync();
    object.unsync();
    EXPECT_NO_THROW(object.notify());
    object.unsync();
    EXPECT_TRUE(othersCanEnter(object));
}

TEST(MonitorTest, TimedWaitReturnsWithTheMonitorHeld)
{
    Object object;
    Synchronized guard(&object);
    const auto start = std::chrono::steady_clock::now();
    object.wait(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms);
    EXPECT_NO_THROW(object.notify());
}

TEST(MonitorTest, ANotifyBeforeTheWaitIsNotRemembered)
{
    Object object;
    Synchronized guard(&object);
    object.notify();
    const auto start = std::chrono::steady_clock::now();
    object.wait(100);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
}

// Every thread waiting when the notify comes wakes from it, even when a second waiter
// arrives between the first one's release of the monitor and its sleep.
TEST(MonitorTest, OneNotifyWakesEveryWaiter)
{
    for (int round = 0; round < 50; ++round) {
        Object object;
        constexpr int waiters = 3;
        int waiting = 0;
        std::atomic<int> woken{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < waiters; ++t)
            threads.emplace_back([&] {
                Synchronized guard(&object);
                ++waiting;
                object.wait(); // no limit: one lost wake-up hangs, and the watchdog below fails
                ++woken;
            });
        for (;;) {
            Synchronized guard(&object);
            if (waiting == waiters) {
                object.notify();
                object.wait(1); // a further waiter arriving at once must not cancel the notify
                break;
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (woken < waiters && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(woken, waiters) << "round " << round;
        for (std::thread& thread : threads)
            thread.join();
    }
}

// Two threads taking turns through wait and notifyAll, each waiting again right after its
// notify. The other side always notifies at once, so a wait that runs into its time limit
// means a wake-up was lost.
TEST(MonitorTest, HandshakeLosesNoWakeUp)
{
    Object object;
    int turn = 0;
    constexpr int rounds = 2000;
    std::atomic<int> timedOut{0};
    auto player = [&](int me) {
        for (int i = 0; i < rounds && timedOut == 0; ++i) {
            Synchronized guard(&object);
            while (turn % 2 != me && timedOut == 0) {
                const auto start = std::chrono::steady_clock::now();
                object.wait(1000);
                if (turn % 2 != me && std::chrono::steady_clock::now() - start >= 900ms)
                    ++timedOut;
            }
            ++turn;
            object.notifyAll();
        }
    };
    std::thread a(player, 0);
    std::thread b(player, 1);
    a.join();
    b.join();
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(turn, 2 * rounds);
}

// Objects whose monitors were used many times over by several threads are destroyed with
// their monitors: the address sanitizer build reports any that is left behind.
TEST(MonitorTest, MonitorsAreCreatedOnceAndDieWithTheirObjects)
{
    for (int round = 0; round < 100; ++round) {
        Object* object = new Object;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([object] {
                Synchronized guard(object);
                object->wait(0);
                object->notifyAll();
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_TRUE(othersCanEnter(*object));
        object->release();
    }
}
