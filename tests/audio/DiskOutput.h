#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sends the sound system's output to a raw file through SDL's disk driver and
// reads it back once the system is stopped: float stereo at 44100 Hz, written
// in real time. Samples are read back on the 16-bit scale a sound card gets
// (full scale is 32768), so that figures read as a player's output would.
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

    // Samples that reach full scale on a 16-bit output: each one is a sum
    // cut off there, heard as a crackle.
    std::size_t clippedSamples() const;
    // The largest magnitude written.
    double peak() const;

private:
    std::vector<float> samples() const;
    std::uintmax_t bytesWritten() const;

    std::string path;
};
