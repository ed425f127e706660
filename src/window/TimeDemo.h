#pragma once

#include "window/AutomationHook.h"

#include <chrono>
#include <cstdio>
#include <vector>

// --timedemo N: lets the game run by itself for N frames as fast as it can
// (left alone, the title screen turns into the demo) and prints what the
// frames cost: from one logic step to the next, the step, its paint and the
// hand-over of input.
class TimeDemo : public AutomationHook {
public:
    TimeDemo(int frames, std::FILE* out);

    void beforeLogicStep(int frame) override;

    // The report for frame costs in microseconds.
    static std::string report(std::vector<double> micros);

private:
    int frames;
    std::FILE* out;
    std::chrono::steady_clock::time_point last;
    std::vector<double> micros;
};
