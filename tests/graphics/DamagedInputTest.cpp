#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "runtime/Ref.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFixture(const char* name) {
    std::ifstream in(std::string(SPRONGLE_TEST_DATA) + "/graphics/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Each decode gets an exact-size copy, so that the address sanitizer sees
// any read past the end.
bool decodes(const Bytes& bytes) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return lang::make<Image>(exact.get(), static_cast<int>(bytes.size()))->isLoaded();
}

}  // namespace

// Whatever the bytes, a decoder answers yes or no: it never reads outside
// its input, never crashes and never hangs.
TEST(DamagedInputTest, CutAndFlippedFilesNeverBreakTheDecoders) {
    for (const char* name : {"magick_interlaced.gif", "palette_trns.png", "rgb16.png", "photo.jpg", "grey.jpg"}) {
        SCOPED_TRACE(name);
        Bytes file = readFixture(name);
        ASSERT_TRUE(decodes(file));
        for (size_t length = 7; length < file.size(); length += 1 + file.size() / 97)
            decodes(Bytes(file.begin(), file.begin() + static_cast<long>(length)));
        uint32_t seed = 2463534242u;
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = file;
            for (int flips = 0; flips < 1 + round % 4; ++flips) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                // Leave the signature, so the same decoder keeps being asked.
                size_t at = 6 + seed % (damaged.size() - 6);
                damaged[at] = static_cast<uint8_t>(damaged[at] ^ (1u << (seed >> 29)) ^ (round & 0xF0));
            }
            decodes(damaged);
        }
    }
}
