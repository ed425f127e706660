#pragma once

#include "Bytes.h"
#include "XmWriter.h"

#include <functional>
#include <string>

// Turns a score written as text (content/music/*.txt) into a looping module.
//
//   song "Name"            speed 6     bpm 100     channels 8
//   instrument NAME PRESET VOLUME PAN          one per line, numbered in order
//   drum LETTER INSTRUMENT NOTE [VOLUME]       a one-letter name for a drum hit
//   pattern NAME ... end                       64 rows of lines like:
//     CH INSTRUMENT STEP [oct N] [arp SUB] : TOKENS
//   order NAME NAME ...
//
// Each token fills STEP rows: a note (C4, F#3, Bb2, optionally ":VOLUME" 0..64), "."
// for nothing new, "^" to let the note go. A line for a channel range ("2-4") takes
// chords (Am, F, G7, Cmaj7, Dsus4...) and spreads their notes over the channels; with
// "arp SUB" one channel plays the chord's notes in turn, SUB rows each. A line whose
// instrument is "drums" takes drum letters. "|" may separate bars. The last pattern
// of the order jumps back to the start, so the tune loops by itself.
namespace Music {

// Makes the instrument of a preset name ("bass", "kick"...); throws BuildError for an unknown one.
using InstrumentMaker = std::function<XmInstrument(const std::string& preset)>;

XmSong parse(const std::string& text, const std::string& sourceName, const InstrumentMaker& makeInstrument);
Bytes build(const std::string& path, const InstrumentMaker& makeInstrument);

} // namespace Music
