#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Surface.h"

namespace platform {

// Decodes a JPEG held in memory through libjpeg into opaque 0xFFRRGGBB.
// Data that ends early still gives a picture of the full size: the source
// ends it with an end-of-image marker, as the library's own file source does.
class JpegDecoder {
public:
    // Answers false (out untouched) for anything the library refuses or a
    // picture larger than Surface allows; why, when given, then says which.
    static bool decode(const uint8_t* data, size_t length, std::shared_ptr<Surface>& out, std::string* why = nullptr);
};

}  // namespace platform
