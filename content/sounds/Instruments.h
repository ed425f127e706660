#pragma once

#include "XmWriter.h"

#include <string>

// The instruments of the two tunes, synthesised as module samples: pitched ones are
// tuned so that note C-4 sounds at middle C; drums play at their own rate on C-4.
namespace Instruments {

// Presets: bass, pad, marimba, bell, lead, pluck, kick, snare, hat, openhat, crash.
XmInstrument make(const std::string& preset);

} // namespace Instruments
