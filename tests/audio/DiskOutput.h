#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sends the sound system's output to a raw file through SDL's disk driver and
// reads it back once the system is stopped: signed 16-bit stereo at 44100 Hz,
// written in real time.
class DiskOutput {
public:
    explicit DiskOutput(const std::string& name);

    // Waits until another `ms` of sound has been written after what is there
    // now. The disk driver writes at the pace of a real device only while its
    // thread gets the processor; on a loaded machine a wall-clock wait would
    // hear less, so the tests wait on the output itself. False when the
    // output stalls for much longer than a loaded machine explains.
    bool listen(int ms) const;

    // Sum of the squares of every sample written.
    double energy() const;

    // Energy per sample from the first sound to the last: the loudness,
    // whatever the length of the output and the silence around it.
    double power() const;

    // The output as runs of sound ('x') and silence ('.') that last at least
    // minRunMs, measured in windows of windowMs; shorter runs are taken as the
    // edges of their neighbours. "x.x" is sound, a silence, sound again. The
    // silence before the first sound is left out.
    std::string shape(int windowMs, int minRunMs) const;

private:
    std::vector<short> samples() const;
    std::uintmax_t bytesWritten() const;

    std::string path;
};
