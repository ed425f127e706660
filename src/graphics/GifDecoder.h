#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Surface.h"

// Decodes the first image of a GIF (87a or 89a) onto its logical screen:
// pixels outside the image keep index 0, the transparent index becomes
// 0x00000000, indices beyond the colour table opaque black. Data that ends
// inside the image data keeps what was decoded so far.
class GifDecoder {
public:
    // Answers false (out untouched) for anything that is not such a GIF,
    // a bad code in the image data, or a picture larger than Surface allows;
    // why, when given, then says which. hasTransparency is set when the file
    // names a transparent index.
    static bool decode(const uint8_t* data, size_t length, std::shared_ptr<platform::Surface>& out,
                       bool& hasTransparency, std::string* why = nullptr);

private:
    static constexpr int kTableSize = 4096;

    GifDecoder(const uint8_t* data, size_t length) : data(data), length(length) {}

    bool run(std::shared_ptr<platform::Surface>& out);
    bool readByte(uint8_t& b);
    bool readWord(int& w);
    bool readColourTable(int entries, uint32_t* table);
    bool skipSubBlocks();
    bool readExtension();
    // Fills indices (the logical screen) from the image data; false on a bad code.
    bool decodeRaster(uint8_t* indices, int left, int top, int imageWidth, int imageHeight, bool interlaced);
    bool nextCode(int& code);

    const uint8_t* data;
    size_t length;
    size_t position = 0;

    int width = 0;
    int height = 0;
    int transparentIndex = -1;
    // Set where a size is refused; any other failure is damage.
    std::string refusal;

    // Bit reader over the image data's sub-blocks.
    uint32_t bits = 0;
    int bitCount = 0;
    int blockLeft = 0;
    int codeSize = 0;

    uint16_t prefix[kTableSize] = {};
    uint8_t suffix[kTableSize] = {};
    uint8_t stack[kTableSize + 1] = {};
};
