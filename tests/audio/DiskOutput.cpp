#include "audio/DiskOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

DiskOutput::DiskOutput(const std::string& name) : path(std::string(SPRONGLE_BUILD_DIR) + "/" + name + ".raw") {
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

std::vector<float> DiskOutput::samples() const {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> result(bytes.size() / sizeof(float));
    std::memcpy(result.data(), bytes.data(), result.size() * sizeof(float));
    for (float& sample : result) sample *= 32768.0f;
    return result;
}

std::size_t DiskOutput::clippedSamples() const {
    std::size_t count = 0;
    for (float sample : samples()) count += std::fabs(sample) >= 32767.0f;
    return count;
}

double DiskOutput::peak() const {
    double highest = 0;
    for (float sample : samples()) highest = std::max(highest, double(std::fabs(sample)));
    return highest;
}

std::uintmax_t DiskOutput::bytesWritten() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool DiskOutput::listen(int ms) const {
    // 44100 frames a second, two channels of four bytes each.
    const std::uintmax_t target = bytesWritten() + 44100u * 8u * static_cast<std::uintmax_t>(ms) / 1000u;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 * ms + 10000);
    while (bytesWritten() < target) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

double DiskOutput::power() const {
    const std::vector<float> all = samples();
    // From the first sound to the last: the device writes silence until the
    // test has made its clip and again until it is closed, each for longer on
    // a loaded machine than on an idle one.
    std::size_t start = 0;
    while (start < all.size() && std::fabs(all[start]) <= 64) start++;
    if (start == all.size()) return 0.0;
    std::size_t end = all.size();
    while (std::fabs(all[end - 1]) <= 64) end--;
    double sum = 0;
    for (std::size_t i = start; i < end; i++) sum += double(all[i]) * all[i];
    return sum / double(end - start);
}

double DiskOutput::energy() const {
    double sum = 0;
    for (float sample : samples()) sum += double(sample) * sample;
    return sum;
}

std::string DiskOutput::shape(int windowMs, int minRunMs) const {
    const std::vector<float> all = samples();
    const std::size_t window = 44100u * 2u * static_cast<std::size_t>(windowMs) / 1000u;
    struct Run {
        bool loud;
        int ms;
    };
    std::vector<Run> runs;
    for (std::size_t start = 0; start + window <= all.size(); start += window) {
        bool loud = false;
        for (std::size_t i = start; i < start + window && !loud; i++) loud = std::fabs(all[i]) > 64;
        if (!runs.empty() && runs.back().loud == loud)
            runs.back().ms += windowMs;
        else
            runs.push_back({loud, windowMs});
    }
    std::string result;
    for (const Run& run : runs) {
        if (run.ms < minRunMs) continue;
        // The device writes silence until the test has made and started its
        // clip, for longer on a loaded machine: the shape starts at the sound.
        if (result.empty() && !run.loud) continue;
        const char mark = run.loud ? 'x' : '.';
        if (result.empty() || result.back() != mark) result += mark;
    }
    return result;
}
