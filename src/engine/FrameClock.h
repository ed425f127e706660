#pragma once

#include <cstdint>

#include "runtime/Object.h"

// The millisecond clock that paces the frame loop. The canvas uses the steady clock of the
// machine; a test hands it a clock of its own, so that pacing can be checked without waiting.
class FrameClock : public lang::Object {
public:
    bool instanceOf(const char* className) const override;

    // Milliseconds since some fixed point; never goes back.
    virtual int64_t now() = 0;
    // Returns when now() has reached the given time (at once when it already has), or
    // sooner after wake().
    virtual void sleepUntil(int64_t time) = 0;
    // Ends the sleep going on now, or else the next one, at once: the picture is to be
    // shown again, or the loop is to stop.
    virtual void wake() {}
};
