/*
 * Exercises Thread in its two forms: a subclass with its own run(), here Worker, and a Thread
 * given a Runnable target, here Job. A Gate keeps a Worker inside run() for as long as a test
 * needs, and atomics owned by the test record runs and destruction, so they can be read even after
 * the Worker is gone. The remaining tests cover joins, references held by a running thread,
 * failures and sleeping.
 */
#include "CountedObject.h"

#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace lang;
using namespace std::chrono_literals;

namespace {

// Lets a test hold a running thread inside its run() until it opens the gate.
class Gate {
public:
    // The gate opens once and never closes again, so a thread arriving late passes straight
    // through.
    void open() { opened = true; }
    void pass() const
    {
        while (!opened)
            std::this_thread::sleep_for(1ms);
    }

private:
    std::atomic<bool> opened{false};
};

// Polls for at most five seconds, for results that no join can wait for. The condition is tested
// before the clock, so one that already holds returns at once.
bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class Worker : public Thread {
public:
    Worker(const Gate& gate, std::atomic<int>& runs, std::atomic<bool>& destroyed)
        : gate(gate), runs(runs), destroyed(destroyed) {}
    ~Worker() override { destroyed = true; }
    void run() override
    {
        // Counted before the gate, so a test that sees 1 knows the thread is inside run().
        ++runs;
        gate.pass();
    }
    bool instanceOf(const char* name) const override { return isClassName(name, "Worker") || Thread::instanceOf(name); }

private:
    const Gate& gate;
    std::atomic<int>& runs;
    std::atomic<bool>& destroyed;
};

class Job : public CountedObject, public Runnable {
public:
    void run() override
    {
        // A plain field, unlike runs: it may be read only after a join with the thread that wrote
        // it.
        ranOn = std::this_thread::get_id();
        ++runs;
    }
    bool instanceOf(const char* name) const override { return Object::instanceOf(name) || Runnable::instanceOf(name); }

    std::atomic<int> runs{0};
    std::thread::id ranOn;
};

} // namespace

TEST(ThreadTest, SubclassThreadStartsOnceOnly)
{
    Gate gate;
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    {
        const Ref<Worker> worker = make<Worker>(gate, runs, destroyed);
        worker->start();
        // The gate is still closed, so this start meets a thread that has not finished, and the
        // one after the join meets one that has. Neither may run it again.
        worker->start();
        gate.open();
        worker->join(0);
        worker->start(); // still started: its run() is its own
        worker->join(0);
    }
    EXPECT_EQ(runs, 1);
    // Checked without polling: by the time join(0) returns, the thread must have given up its own
    // reference, or the Worker would still be alive here.
    EXPECT_TRUE(destroyed);
}

TEST(ThreadTest, JoinWaitsForTheEndOrForItsLimit)
{
    Gate gate;
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    // Declared after the gate and flags, so it is destroyed before them; its destructor still
    // writes to one.
    const Ref<Worker> worker = make<Worker>(gate, runs, destroyed);
    const auto before = std::chrono::steady_clock::now();
    worker->join(0); // never started: at once
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);

    worker->start();
    const auto start = std::chrono::steady_clock::now();
    worker->join(50); // still inside run(): the limit ends the join
    // Slightly less than the 50 asked for, to allow for coarse timers. A limit of 0, as used
    // below, means no limit.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);
    EXPECT_FALSE(destroyed);

    std::thread opener([&] {
        std::this_thread::sleep_for(30ms);
        gate.open();
    });
    worker->join(0);
    EXPECT_EQ(runs, 1);
    opener.join();
}

TEST(ThreadTest, RunningThreadOutlivesItsCreatorsReference)
{
    Gate gate;
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    Worker* worker = new Worker(gate, runs, destroyed);
    worker->start();
    // From here only the running thread keeps the Worker alive, so the pointer must not be used
    // again; the test looks at its own flags.
    worker->release();
    ASSERT_TRUE(eventually([&] { return runs == 1; }));
    // Gives a wrongly early destruction time to happen before the check.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(destroyed);
    gate.open();
    EXPECT_TRUE(eventually([&] { return destroyed.load(); }));
}

TEST(ThreadTest, TargetRunsOnTheNewThreadAndMayBeStartedAgain)
{
    Job job;
    {
        const Ref<Thread> thread = make<Thread>(&job);
        EXPECT_EQ(job.references(), 2);
        thread->start();
        thread->join(0);
        EXPECT_EQ(job.runs, 1);
        EXPECT_NE(job.ranOn, std::this_thread::get_id());
        // Unlike a Worker, a Thread with a target runs again when started after it has ended.
        thread->start();
        thread->join(0);
        EXPECT_EQ(job.runs, 2);
    }
    // The Thread has given its reference back. The job's own remains, as it lives on the stack.
    EXPECT_EQ(job.references(), 1);
}

// A Thread with nothing to run must end quietly, not call its own run() forever.
TEST(ThreadTest, ThreadWithoutTargetOrOverrideRunsNothing)
{
    for (Ref<Thread> thread : {make<Thread>(), make<Thread>(nullptr)}) {
        thread->start();
        thread->join(0);
    }
}

TEST(ThreadTest, AFailureEscapingRunEndsOnlyThatThread)
{
    class Failing : public Object, public Runnable {
    public:
        void run() override { throw new Exception("drawing failed"); }
        bool instanceOf(const char* name) const override { return Object::instanceOf(name) || Runnable::instanceOf(name); }
    };
    Failing failing;
    const Ref<Thread> thread = make<Thread>(&failing);
    // Capturing begins before the start and ends after the join, so the message can't fall outside
    // it. An exception leaving a standard thread's function would end the whole process, so it has
    // to be caught on the new thread.
    testing::internal::CaptureStderr();
    thread->start();
    thread->join(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("drawing failed"), std::string::npos);
}

TEST(ThreadTest, InstanceOfNamesThreadObjectAndRunnable)
{
    Gate gate;
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    const Ref<Worker> worker = make<Worker>(gate, runs, destroyed);
    for (const char* name : {"Worker", "thread", "Object", "Runnable"})
        EXPECT_TRUE(worker->instanceOf(name)) << name;
    EXPECT_FALSE(worker->instanceOf("Random"));
}

TEST(ThreadTest, SleepWaitsAtLeastTheTimeGiven)
{
    const auto start = std::chrono::steady_clock::now();
    Thread::sleep(20);
    // A negative time must return as well. Only the lower bound is checked, since a busy system
    // may stretch a sleep.
    Thread::sleep(-5);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
}
