/*
 * Measures frame times in milliseconds on the steady clock and sleeps until such a time, unless
 * wake() cuts the sleep short.
 */
#include "engine/SteadyFrameClock.h"

#include <chrono>

bool SteadyFrameClock::instanceOf(const char* className) const
{
    return isClassName(className, "SteadyFrameClock") || FrameClock::instanceOf(className);
}

int64_t SteadyFrameClock::now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyFrameClock::sleepUntil(int64_t time)
{
    using namespace std::chrono;
    std::unique_lock<std::mutex> hold(lock);
    // A wake() made before the sleep began also ends it at once.
    woken.wait_until(hold, steady_clock::time_point(milliseconds(time)), [this] { return wakeAsked; });
    wakeAsked = false;
}

void SteadyFrameClock::wake()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        wakeAsked = true;
    }
    woken.notify_one();
}
