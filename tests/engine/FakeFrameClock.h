#pragma once

#include <algorithm>
#include <atomic>

#include "engine/FrameClock.h"

// A clock that moves only when told to, or when the frame loop waits: a wait jumps straight
// to the time waited for. Pacing can then be checked exactly, and loops run at full speed.
class FakeFrameClock : public FrameClock {
public:
    int64_t now() override { return time; }
    void sleepUntil(int64_t until) override
    {
        int64_t t = time;
        while (t < until && !time.compare_exchange_weak(t, until)) {
        }
    }
    void advance(int64_t ms) { time += ms; }

private:
    std::atomic<int64_t> time{0};
};
