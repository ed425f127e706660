#pragma once

#include <string>
#include <vector>

// Sends the sound system's output to a raw file through SDL's disk driver and
// reads it back once the system is stopped: signed 16-bit stereo at 44100 Hz,
// written in real time.
class DiskOutput {
public:
    explicit DiskOutput(const std::string& name);

    // Sum of the squares of every sample written.
    double energy() const;

    // The output as runs of sound ('x') and silence ('.') that last at least
    // minRunMs, measured in windows of windowMs; shorter runs are taken as the
    // edges of their neighbours. "x.x" is sound, a silence, sound again.
    std::string shape(int windowMs, int minRunMs) const;

private:
    std::vector<short> samples() const;

    std::string path;
};
