#pragma once

#include "Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

// A FastTracker 2 extended module (.xm) in memory: 16-bit samples, linear frequency
// table, packed patterns. Only what the game's music needs.
struct XmSample {
    std::vector<std::int16_t> data;
    int loopStart = 0, loopLength = 0; // in samples; length 0 means no loop
    int volume = 64;                   // 0..64
    int finetune = 0;                  // -128..127
    int relativeNote = 0;              // semitones from C-4 at 8363 Hz
    int panning = 128;
};

struct XmInstrument {
    std::string name;
    XmSample sample;
    std::vector<std::pair<int, int>> envelope; // (tick, volume 0..64); empty: none
    int sustainPoint = -1;
    int fadeout = 0;
    int vibratoDepth = 0, vibratoRate = 0, vibratoSweep = 0;
};

struct XmCell {
    std::uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells; // rows x channels, row by row
};

struct XmSong {
    std::string name;
    int channels = 8;
    int speed = 6, bpm = 125;
    int restart = 0;
    std::vector<int> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

namespace XmWriter {

constexpr int kNoteOff = 97;
Bytes write(const XmSong& song);

} // namespace XmWriter
