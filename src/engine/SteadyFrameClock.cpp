#include "engine/SteadyFrameClock.h"

#include <chrono>
#include <thread>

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
    std::this_thread::sleep_until(steady_clock::time_point(milliseconds(time)));
}
