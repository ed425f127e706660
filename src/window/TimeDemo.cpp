#include "window/TimeDemo.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

TimeDemo::TimeDemo(int frames, std::FILE* out) : frames(frames), out(out)
{
    micros.reserve(size_t(frames));
}

void TimeDemo::beforeLogicStep(int frame)
{
    if (closing)
        return;
    auto now = std::chrono::steady_clock::now();
    if (frame > 0)
        micros.push_back(std::chrono::duration<double, std::micro>(now - last).count());
    last = now;
    if (frame >= frames) {
        std::fputs(report(micros).c_str(), out);
        std::fflush(out);
        requestClose();
    }
}

std::string TimeDemo::report(std::vector<double> micros)
{
    if (micros.empty())
        return "timedemo: no frames\n";
    std::sort(micros.begin(), micros.end());
    double total = std::accumulate(micros.begin(), micros.end(), 0.0);
    double median = micros[micros.size() / 2];
    double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    char line[256];
    std::snprintf(line, sizeof line,
                  "timedemo: %zu frames in %.1f ms; a frame: %.3f ms on average, %.3f median, %.3f at the 99th "
                  "percentile, %.3f worst; %.0f frames a second\n",
                  micros.size(), total / 1000, total / 1000 / double(micros.size()), median / 1000, p99 / 1000,
                  micros.back() / 1000, double(micros.size()) * 1e6 / total);
    return line;
}
