#include "runtime/Thread.h"

#include "runtime/Exception.h"
#include "runtime/String.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace lang {

Thread::Thread() : started(false), running(false) {}

Thread::Thread(Runnable* target) : target(target), started(false), running(false) {}

Thread::~Thread()
{
    reapNative();
}

void Thread::start()
{
    if (started.exchange(true))
        return;
    reapNative();
    {
        std::lock_guard<std::mutex> guard(endLock);
        running = true;
    }
    // The entry's own reference is taken here, before the native thread exists, so that the
    // creator may release the Thread the moment start() returns.
    addRef();
    try {
        native = std::thread(entry, this);
    } catch (const std::system_error& error) {
        {
            std::lock_guard<std::mutex> guard(endLock);
            running = false;
        }
        started = false;
        release();
        throw new Exception(String("Thread: cannot start: ").append(error.what()));
    }
}

// Called when the native thread has finished its run() (else the Thread would still be
// started, or alive) and at most has its last release to do. That release may be the one
// that destroys the Thread, on the native thread itself, which cannot join itself: it is
// about to return and is let go.
void Thread::reapNative()
{
    if (!native.joinable())
        return;
    if (native.get_id() == std::this_thread::get_id())
        native.detach();
    else
        native.join();
}

void Thread::join(int ms)
{
    if (!native.joinable() || native.get_id() == std::this_thread::get_id())
        return;
    std::unique_lock<std::mutex> guard(endLock);
    const auto ended = [this] { return !running; };
    if (ms <= 0)
        endSignal.wait(guard, ended);
    else if (!endSignal.wait_for(guard, std::chrono::milliseconds(ms), ended))
        return;
    guard.unlock();
    // The entry has only its release left: once joined, whatever the Thread's destruction
    // does happens on the owner's side, never behind its back.
    native.join();
}

void Thread::sleep(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Thread::run()
{
    if (target)
        target->run();
    started = false;
}

bool Thread::instanceOf(const char* className) const
{
    return isClassName(className, "Thread") || Object::instanceOf(className)
        || Runnable::instanceOf(className);
}

void Thread::entry(Thread* thread)
{
    try {
        thread->run();
    } catch (Exception* e) {
        // Every run() of the game handles its own failures; one that slips through ends its
        // thread, not the program.
        std::fprintf(stderr, "sprongle: a thread stopped on an uncaught failure: %s\n", e->getMessage().c_str());
        e->release();
    }
    {
        std::lock_guard<std::mutex> guard(thread->endLock);
        thread->running = false;
    }
    thread->endSignal.notify_all();
    thread->release();
}

} // namespace lang
