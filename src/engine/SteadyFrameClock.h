#pragma once

#include "engine/FrameClock.h"

#include <condition_variable>
#include <mutex>

// The machine's steady clock, unaffected by changes of the wall-clock time.
class SteadyFrameClock : public FrameClock {
public:
    bool instanceOf(const char* className) const override;

    int64_t now() override;
    void sleepUntil(int64_t time) override;
    void wake() override;

private:
    std::mutex lock;
    std::condition_variable woken;
    bool wakeAsked = false;
};
