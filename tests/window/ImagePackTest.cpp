/*
 * Builds image packs in memory, some of them damaged on purpose, and checks what
 * LoaderFrame::readPack makes of them. pack() lays out a count, a size and length-prefixed
 * scrambled entries; readAs() writes the bytes to disk, runs the reader and turns its list into a
 * short string for the table of cases. Entries before the damage are kept, while a bad header
 * gives an empty list.
 */
#include "graphics/Image.h"
#include "resources/PackScramble.h"
#include "window/LoaderFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The smallest GIF: one pixel.
const std::vector<unsigned char> kGif = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
    ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};

using Bytes = std::vector<unsigned char>;

void putInt(Bytes& out, std::int64_t v)
{
    // The conversion wraps modulo 2^32, so -1 is written as FF FF FF FF; the shifts then put the
    // high byte first, and 300 becomes 00 00 01 2C.
    auto u = std::uint32_t(v);
    out.insert(out.end(), {(unsigned char)(u >> 24), (unsigned char)(u >> 16), (unsigned char)(u >> 8), (unsigned char)u});
}

Bytes scrambled(Bytes entry)
{
    // XOR with the same key undoes itself. Only the entry's bytes pass through here; header and
    // lengths stay plain.
    for (unsigned char& b : entry)
        b ^= kPackScramble;
    return entry;
}

// A pack with a header of its own choosing; entries are (length, bytes).
Bytes pack(std::int64_t count, std::int64_t size, const std::vector<std::pair<std::int64_t, Bytes>>& entries)
{
    Bytes out;
    putInt(out, count);
    putInt(out, size);
    for (const auto& [length, bytes] : entries) {
        putInt(out, length);
        Bytes s = scrambled(bytes);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

// What the reader made of each entry: 'i' a loaded image, 'e' an empty image, '-' no image.
std::string readAs(const Bytes& file, bool stop = false)
{
    // One file a test: CTest runs them side by side.
    std::filesystem::path path = std::filesystem::path(SPRONGLE_BUILD_DIR) / "tests/window" /
                                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bin");
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before readPack opens the file. The cases of one test share the name, each overwriting the
    // last.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    std::vector<lang::Ref<Image>> images;
    std::atomic<bool> stopFlag{stop};
    LoaderFrame::readPack(lang::String(path.c_str()), images, stopFlag);
    std::string shape;
    for (const auto& image : images)
        shape += !image ? '-' : image->isLoaded() ? 'i' : 'e';
    return shape;
}

} // namespace

TEST(ImagePackTest, EntriesAndDamage)
{
    // A valid size counts the whole file: two entries take 8 header bytes, 8 length bytes and 2 *
    // 35 picture bytes, 86 in all, hence 16 + 2 * g. In the overflow case 0x40000001 * 4 wraps to
    // 4 in 32 bits, which would slip under a size check.
    const std::int64_t g = std::int64_t(kGif.size());
    const Bytes junk = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        Bytes file;
        std::string expected;
    };
    const Case cases[] = {
        {"two good entries", pack(2, 16 + 2 * g, {{g, kGif}, {g, kGif}}), "ii"},
        {"an empty entry keeps the places of the rest", pack(3, 20 + 2 * g, {{g, kGif}, {0, {}}, {g, kGif}}), "i-i"},
        {"an entry that is no picture stands as an empty image", pack(2, 16 + g + 5, {{5, junk}, {g, kGif}}), "ei"},
        {"count 3, the second entry runs past the size", pack(3, 12 + g + 10, {{g, kGif}, {g, kGif}, {g, kGif}}), "i"},
        {"a negative length ends the pack", pack(2, 1000, {{g, kGif}, {-1, {}}}), "i"},
        {"an entry cut short is left out", pack(2, 1000, {{g, kGif}, {g, Bytes(kGif.begin(), kGif.begin() + 10)}}), "i"},
        {"fewer entries than counted", pack(3, 1000, {{g, kGif}}), "i"},
        {"a count of 0", pack(0, 1000, {{g, kGif}}), ""},
        {"a negative count", pack(-2, 1000, {{g, kGif}}), ""},
        {"a size above ten million", pack(1, 10000001, {{g, kGif}}), ""},
        {"more counted entries than the size can hold", pack(300, 1000, {{g, kGif}}), ""},
        {"a count whose length fields overflow 32 bits", pack(0x40000001, 10000000, {{g, kGif}}), ""},
        {"a file shorter than its header", Bytes{0, 0, 0, 1, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAs(c.file), c.expected) << c.what;
}

TEST(ImagePackTest, StopsWhenAskedAndSurvivesAMissingFile)
{
    const std::int64_t g = std::int64_t(kGif.size());
    // With the flag clear the same pack reads as "ii", so the empty result comes from the flag
    // alone.
    EXPECT_EQ(readAs(pack(2, 16 + 2 * g, {{g, kGif}, {g, kGif}}), true), "");
    std::vector<lang::Ref<Image>> images;
    std::atomic<bool> stop{false};
    LoaderFrame::readPack("no-such-pack.bin", images, stop);
    EXPECT_TRUE(images.empty());
}
