#pragma once

#include "Bytes.h"
#include "Synth.h"

// 16-bit mono WAV through libsndfile, written to memory. Samples are rounded, not
// dithered, so the same sound always gives the same bytes.
namespace WavWriter {

Bytes write(const Sound& sound);

} // namespace WavWriter
