#include "runtime/Monitor.h"

#include <chrono>

namespace lang {

bool Monitor::heldByCaller() const
{
    return owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void Monitor::enter()
{
    if (heldByCaller()) {
        ++depth;
        return;
    }
    lock.lock();
    owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth = 1;
}

bool Monitor::leave()
{
    if (!heldByCaller())
        return false;
    if (--depth == 0) {
        owner.store(std::thread::id(), std::memory_order_relaxed);
        lock.unlock();
    }
    return true;
}

bool Monitor::notifyAll()
{
    if (!heldByCaller())
        return false;
    {
        std::lock_guard<std::mutex> guard(signalLock);
        ++notifications;
    }
    signal.notify_all();
    return true;
}

bool Monitor::wait(int ms)
{
    if (!heldByCaller())
        return false;

    std::unique_lock<std::mutex> signalGuard(signalLock);
    const uint64_t ticket = notifications;
    const int32_t savedDepth = depth;
    depth = 0;
    owner.store(std::thread::id(), std::memory_order_relaxed);
    lock.unlock();

    // The ticket was taken while holding the monitor, so any notify from here on moves the
    // count past it, even one that comes before this thread has started to sleep.
    const auto notified = [&] { return notifications != ticket; };
    if (ms < 0)
        signal.wait(signalGuard, notified);
    else
        signal.wait_for(signalGuard, std::chrono::milliseconds(ms), notified);
    signalGuard.unlock();

    lock.lock();
    owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth = savedDepth;
    return true;
}

} // namespace lang
