/*
 * Decodes the first image of a GIF into a 32-bit surface. decode creates a private decoder and
 * calls run, which reads the header, colour tables and extensions in stream order, has
 * decodeRaster expand the LZW codes into one index per screen pixel, and finally maps indices to
 * colours. The steps share one read position and must keep the stream's order. Reads are checked
 * against the length, and a failed one ends the decoding.
 */
#include "graphics/GifDecoder.h"

#include <cstring>
#include <vector>

// out is replaced only on success. hasTransparency is only ever raised to true, so the caller must
// initialise it. why receives the specific refusal if run left one, otherwise a general message;
// with null data it is left untouched.
bool GifDecoder::decode(const uint8_t* data, size_t length, std::shared_ptr<platform::Surface>& out,
                        bool& hasTransparency, std::string* why) {
    if (!data) return false;
    // The tables are 12 KB; they live on the heap, not on a worker's stack.
    auto decoder = std::unique_ptr<GifDecoder>(new GifDecoder(data, length));
    if (!decoder->run(out)) {
        if (why) *why = decoder->refusal.empty() ? std::string("it is damaged GIF data") : decoder->refusal;
        return false;
    }
    if (decoder->transparentIndex != -1) hasTransparency = true;
    return true;
}

// position never passes length, which lets the other readers compute length - position without
// wrapping below zero.
bool GifDecoder::readByte(uint8_t& b) {
    if (position >= length) return false;
    b = data[position++];
    return true;
}

bool GifDecoder::readWord(int& w) {
    uint8_t lo, hi;
    if (!readByte(lo) || !readByte(hi)) return false;
    // Words are stored low byte first: 0x40 0x01 is 320.
    w = lo | hi << 8;
    return true;
}

// table must have room for the given entries. The size is checked once for the whole block, so the
// loop needs no test per byte.
bool GifDecoder::readColourTable(int entries, uint32_t* table) {
    size_t bytes = static_cast<size_t>(entries) * 3;
    if (length - position < bytes) return false;
    const uint8_t* p = data + position;
    for (int i = 0; i < entries; ++i, p += 3)
        table[i] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    position += bytes;
    return true;
}

// Sub-blocks are a size byte followed by that many bytes; a size of 0 ends the chain.
bool GifDecoder::skipSubBlocks() {
    for (;;) {
        uint8_t size;
        if (!readByte(size)) return false;
        if (size == 0) return true;
        if (length - position < size) return false;
        position += size;
    }
}

bool GifDecoder::readExtension() {
    uint8_t label;
    if (!readByte(label)) return false;
    if (label == 0xF9) {
        uint8_t size;
        if (!readByte(size)) return false;
        // A zero size is already the end of the chain, so calling skipSubBlocks here would eat
        // bytes of the next block.
        if (size == 0) return true;
        if (length - position < size) return false;
        const uint8_t* block = data + position;
        // Bit 0 of the flags says that the fourth byte names the transparent colour index.
        if (size >= 4 && (block[0] & 1)) transparentIndex = block[3];
        position += size;
    }
    return skipSubBlocks();
}

bool GifDecoder::run(std::shared_ptr<platform::Surface>& out) {
    // 13 bytes are the 6-byte signature and the 7-byte screen description, so the comparisons stay
    // within the data.
    if (length < 13 || std::memcmp(data, "GIF", 3) != 0 ||
        (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0))
        return false;
    position = 6;
    uint8_t packed, unused;
    if (!readWord(width) || !readWord(height) || !readByte(packed) || !readByte(unused) || !readByte(unused))
        return false;
    // Tested before anything is allocated for the picture.
    if (!platform::Surface::sizeAllowed(width, height)) {
        refusal = platform::Surface::sizeRefusal(width, height);
        return false;
    }

    uint32_t globalTable[256];
    int globalCount = 0;
    if (packed & 0x80) {
        // The low three bits give 2 to 256 entries: 0 means 2 and 7 means 256, which just fills
        // the array.
        globalCount = 2 << (packed & 7);
        if (!readColourTable(globalCount, globalTable)) return false;
    }

    // Walks extensions up to the first image (0x2C) and tolerates stray zero bytes. Any other byte
    // fails, including the end marker, since there is then no picture.
    for (;;) {
        uint8_t introducer;
        if (!readByte(introducer)) return false;
        if (introducer == 0x2C) break;
        if (introducer == 0) continue;
        if (introducer != 0x21 || !readExtension()) return false;
    }

    int left, top, imageWidth, imageHeight;
    uint8_t imagePacked;
    if (!readWord(left) || !readWord(top) || !readWord(imageWidth) || !readWord(imageHeight) || !readByte(imagePacked))
        return false;
    uint32_t localTable[256];
    int localCount = 0;
    if (imagePacked & 0x80) {
        localCount = 2 << (imagePacked & 7);
        if (!readColourTable(localCount, localTable)) return false;
    }
    if (localCount == 0 && globalCount == 0) return false;
    // A frame is never larger than a picture may be; refusing one keeps a
    // hostile header from making the decoder walk billions of pixels.
    if (static_cast<long long>(imageWidth) * imageHeight > platform::Surface::kMaxPixels) {
        refusal = "its frame " + platform::Surface::sizeRefusal(imageWidth, imageHeight).substr(3);
        return false;
    }

    // Pixels the frame does not cover keep index 0 and so take that entry's colour.
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (!decodeRaster(indices.data(), left, top, imageWidth, imageHeight, (imagePacked & 0x40) != 0)) return false;

    uint32_t colours[256];
    const uint32_t* table = localCount ? localTable : globalTable;
    int count = localCount ? localCount : globalCount;
    // All 256 entries are filled, because the raster may contain an index beyond the table; such
    // pixels become opaque black. The transparent entry is cleared afterwards so that this fill
    // cannot overwrite it.
    for (int i = 0; i < 256; ++i) colours[i] = i < count ? table[i] : 0xFF000000u;
    if (transparentIndex >= 0) colours[transparentIndex] = 0;

    std::shared_ptr<platform::Surface> surface = platform::Surface::create(width, height);
    if (!surface) return false;
    uint32_t* pixels = surface->pixels();
    for (size_t i = 0; i < indices.size(); ++i) pixels[i] = colours[indices[i]];
    out = std::move(surface);
    return true;
}

// Codes are packed from the low bits up and may span bytes and sub-blocks. Fewer than 12 bits are
// waiting when a byte is added, so 32 bits suffice. For a size of 9, bytes 0x00 0x01 give code 256
// and leave 7 bits. False means the data ended.
bool GifDecoder::nextCode(int& code) {
    while (bitCount < codeSize) {
        if (blockLeft == 0) {
            uint8_t size;
            if (!readByte(size) || size == 0) return false;
            blockLeft = size;
        }
        uint8_t b;
        if (!readByte(b)) return false;
        --blockLeft;
        bits |= static_cast<uint32_t>(b) << bitCount;
        bitCount += 8;
    }
    code = static_cast<int>(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    bitCount -= codeSize;
    return true;
}

bool GifDecoder::decodeRaster(uint8_t* indices, int left, int top, int imageWidth, int imageHeight, bool interlaced) {
    uint8_t minimumSize;
    // At most 11, so that the first code size, one larger, stays within 12 bits.
    if (!readByte(minimumSize) || minimumSize > 11) return false;
    long long total = static_cast<long long>(imageWidth) * imageHeight;
    if (total == 0) return true;

    // Where each decoded row lands on the logical screen, or -1 when outside.
    std::vector<int> rowStart(static_cast<size_t>(imageHeight), -1);
    int decodedRow = 0;
    auto place = [&](int row) {
        int y = top + row;
        // Rows below the screen keep -1 and are decoded but not drawn.
        if (y < height) rowStart[static_cast<size_t>(decodedRow)] = y * width;
        ++decodedRow;
    };
    if (interlaced) {
        // First row and step of each pass. A frame of 8 rows arrives in the order 0, 4, 2, 6, 1,
        // 3, 5, 7.
        static constexpr int kPasses[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        for (const auto& pass : kPasses)
            for (int row = pass[0]; row < imageHeight; row += pass[1]) place(row);
    } else {
        for (int row = 0; row < imageHeight; ++row) place(row);
    }

    const int clearCode = 1 << minimumSize;
    const int endCode = clearCode + 1;
    for (int i = 0; i < clearCode; ++i) suffix[i] = static_cast<uint8_t>(i);
    codeSize = minimumSize + 1;
    int next = clearCode + 2;
    // -1 means that no code has been seen since the start or the last clear.
    int previous = -1;
    uint8_t firstByte = 0;
    long long produced = 0;
    int column = 0;
    int row = 0;

    // The encoder makes its entry one code ahead of us, and takes a wider code as soon
    // as that entry no longer fits. So the code after this one is wider once the entry
    // we make next does not fit: with a minimum size of 1 that is already the case right
    // after the first code, whose entry 4 is beyond two bits. 12 bits are the most.
    auto widen = [&](int nextEntry) {
        if (nextEntry >= (1 << codeSize) && codeSize < 12) ++codeSize;
    };
    auto emit = [&](uint8_t index) {
        int start = rowStart[static_cast<size_t>(row)];
        int x = left + column;
        // Pixels outside the screen are dropped but still counted, so the following ones keep
        // their places.
        if (start >= 0 && x < width) indices[start + x] = index;
        ++produced;
        if (++column == imageWidth) {
            column = 0;
            ++row;
        }
    };

    int code;
    // Running out of data just ends the loop, so a cut-off picture is returned with the rest at
    // index 0.
    while (produced < total && nextCode(code)) {
        // Old entries need no wiping: with next set back, any code beyond it is refused.
        if (code == clearCode) {
            codeSize = minimumSize + 1;
            next = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode) break;
        if (previous == -1) {
            if (code >= clearCode) return false;  // nothing to build on yet
            firstByte = static_cast<uint8_t>(code);
            emit(firstByte);
            previous = code;
            widen(next);
            continue;
        }
        if (code > next) return false;

        int sp = 0;
        int current = code;
        // The code may name the entry about to be made: the previous string plus its own first
        // byte. With minimum size 2, codes 1 and then 6 emit 1, then 1 1. That byte is pushed
        // first because the stack comes out reversed.
        if (code == next) {
            stack[sp++] = firstByte;
            current = previous;
        }
        // Follows the prefixes back to a plain index; the bound on sp stops a chain that never
        // reaches one.
        while (current >= clearCode && sp < kTableSize) {
            stack[sp++] = suffix[current];
            current = prefix[current];
        }
        if (current >= clearCode) return false;
        firstByte = static_cast<uint8_t>(current);
        stack[sp++] = firstByte;
        while (sp > 0 && produced < total) emit(stack[--sp]);

        // The new entry is the previous string plus the first byte of this one. Once the table is
        // full nothing is added, and codes go on using it until a clear.
        if (next < kTableSize) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = firstByte;
            ++next;
        }
        widen(next);
        previous = code;
    }
    return true;
}
