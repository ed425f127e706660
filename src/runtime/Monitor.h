#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace lang {

// The lock and the wake-up signal behind an object's monitor. Re-entrant per thread.
// A wait takes a ticket (the notification count) while still holding the lock and sleeps
// until the count moves past it, so that a notify given between the release of the lock
// and the start of the sleep is not lost, and one notify wakes every thread waiting.
class Monitor {
public:
    void enter();
    // Both return false, changing nothing, when the calling thread does not hold the lock.
    bool leave();
    bool notifyAll();
    // Returns false, without waiting, when the calling thread does not hold the lock.
    bool wait(int ms);

private:
    bool heldByCaller() const;

    std::mutex lock;
    std::atomic<std::thread::id> owner{};
    int32_t depth = 0;

    std::mutex signalLock;
    std::condition_variable signal;
    uint64_t notifications = 0;
};

} // namespace lang
