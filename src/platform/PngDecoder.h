#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Surface.h"

namespace platform {

// Decodes a PNG held in memory through libpng: 16-bit samples stripped to 8,
// palettes, low-depth grey and transparency chunks expanded, into 0xAARRGGBB.
class PngDecoder {
public:
    // Answers false (out untouched) for anything libpng refuses, data that
    // ends early, or a picture larger than Surface allows; why, when given, then
    // says which. hasTransparency is set when the picture has an alpha channel
    // (grey + alpha included).
    static bool decode(const uint8_t* data, size_t length, std::shared_ptr<Surface>& out, bool& hasTransparency,
                       std::string* why = nullptr);
};

}  // namespace platform
