#pragma once

#include <vector>

// Small sounds made on the spot, so the tests need no sound files of their own.
namespace soundbytes {

// A mono 16-bit 44100 Hz WAV file holding a square wave of the given length.
std::vector<unsigned char> squareWav(int milliseconds, int amplitude);

// A four-channel Protracker module of one pattern: a looped square-wave sample
// started on the first row, so it sounds without a break for as long as it plays.
// With rows below 64 the pattern breaks after that many rows (0.12 s each) and
// the song jumps back to its start: a module that never ends by itself.
std::vector<unsigned char> squareModule(int rows = 64);

}  // namespace soundbytes
