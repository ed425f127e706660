#include "audio/DiskOutput.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

DiskOutput::DiskOutput(const std::string& name) : path(std::string(SPRONGLE_BUILD_DIR) + "/" + name + ".raw") {
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

std::vector<short> DiskOutput::samples() const {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<short> result(bytes.size() / 2);
    std::memcpy(result.data(), bytes.data(), result.size() * 2);
    return result;
}

double DiskOutput::energy() const {
    double sum = 0;
    for (short sample : samples()) sum += double(sample) * sample;
    return sum;
}

std::string DiskOutput::shape(int windowMs, int minRunMs) const {
    const std::vector<short> all = samples();
    const std::size_t window = 44100u * 2u * static_cast<std::size_t>(windowMs) / 1000u;
    struct Run {
        bool loud;
        int ms;
    };
    std::vector<Run> runs;
    for (std::size_t start = 0; start + window <= all.size(); start += window) {
        bool loud = false;
        for (std::size_t i = start; i < start + window && !loud; i++) loud = std::abs(all[i]) > 64;
        if (!runs.empty() && runs.back().loud == loud)
            runs.back().ms += windowMs;
        else
            runs.push_back({loud, windowMs});
    }
    std::string result;
    for (const Run& run : runs) {
        if (run.ms < minRunMs) continue;
        const char mark = run.loud ? 'x' : '.';
        if (result.empty() || result.back() != mark) result += mark;
    }
    return result;
}
