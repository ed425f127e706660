#pragma once

#include "engine/FrameClock.h"

// The machine's steady clock, unaffected by changes of the wall-clock time.
class SteadyFrameClock : public FrameClock {
public:
    bool instanceOf(const char* className) const override;

    int64_t now() override;
    void sleepUntil(int64_t time) override;
};
