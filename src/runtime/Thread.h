#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Runnable.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lang {

// One native thread at a time running either a subclass's run() or a target's.
// The Thread keeps itself alive while its native thread runs, so its creator may release
// it at any time. start() and join() are for the owner only.
class Thread : public Object, public Runnable {
public:
    // For subclasses that override run().
    Thread();
    // Runs target->run(); holds a reference to the target. A null target runs nothing.
    explicit Thread(Runnable* target);
    ~Thread() override;

    // Does nothing while started. A target thread may be started again once its run ended;
    // a subclass thread stays started for good.
    void start();
    // Waits for the end of the native thread for at most ms milliseconds (0 or negative:
    // without limit). Returns at once when it was never started. Once it has waited for the
    // end, the native thread has dropped its reference to this Thread.
    void join(int ms);
    static void sleep(int ms);
    // Runs the target, then lets the thread be started again.
    void run() override;
    bool instanceOf(const char* className) const override;

private:
    static void entry(Thread* thread);
    void reapNative();

    Ref<Runnable> target;
    std::atomic<bool> started;
    std::thread native;

    std::mutex endLock;
    std::condition_variable endSignal;
    bool running;
};

} // namespace lang
