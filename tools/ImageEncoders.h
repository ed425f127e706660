#pragma once

#include "Bytes.h"

#include <cstdint>

class Raster;

// The three picture formats the game decodes. Each writer is fully determined by the
// pixels: no time stamps, no text chunks, fixed compression settings.
namespace ImageEncoders {

// RGBA when the picture has any transparency, plain RGB otherwise (opaque pictures
// are then copied by the game instead of being blended).
Bytes png(const Raster& raster);

// Baseline JPEG without chroma subsampling, so that coloured lettering stays sharp.
Bytes jpeg(const Raster& raster, int quality);

// GIF with one transparent index. GIF has no partial transparency, so pixels are first
// laid over `matte` (the colour the picture will be drawn on) and those less than half
// covered become transparent; the rest is reduced to at most 255 colours.
Bytes gif(const Raster& raster, std::uint32_t matte);

} // namespace ImageEncoders
