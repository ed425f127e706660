/*
 * Packs byte blocks into one buffer and unpacks them again. The two functions mirror each other,
 * so a change to the layout or the scrambling has to be made in both.
 */
#include "PackWriter.h"

#include "resources/PackScramble.h"

namespace {

std::uint32_t bigEndian32(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

} // namespace

Bytes PackWriter::write(const std::vector<Bytes>& entries)
{
    // The total counts the header and the length fields too: entries of 3 and 5 bytes give 8 + 7 +
    // 9 = 24.
    std::size_t size = 8;
    for (const Bytes& e : entries)
        size += 4 + e.size();
    Bytes out;
    out.reserve(size);
    putBigEndian32(out, static_cast<std::uint32_t>(entries.size()));
    putBigEndian32(out, static_cast<std::uint32_t>(size));
    for (const Bytes& e : entries) {
        putBigEndian32(out, static_cast<std::uint32_t>(e.size()));
        for (std::uint8_t b : e)
            out.push_back(static_cast<std::uint8_t>(b ^ kPackScramble));
    }
    return out;
}

std::vector<Bytes> PackWriter::read(const Bytes& pack)
{
    if (pack.size() < 8)
        throw BuildError("image pack shorter than its header");
    const std::uint32_t count = bigEndian32(pack, 0), size = bigEndian32(pack, 4);
    // The product is taken in 64 bits, since a huge count times 4 could wrap in 32 and pass. A
    // pack with no entries is refused.
    if (size != pack.size() || count == 0 || count * 4ull > size)
        throw BuildError("image pack header does not match its length");
    std::vector<Bytes> entries;
    std::size_t at = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 4 > pack.size())
            throw BuildError("image pack ends inside an entry length");
        const std::uint32_t length = bigEndian32(pack, at);
        at += 4;
        // Compared with what is left rather than added to the position, so a huge length cannot
        // overflow the sum.
        if (length > pack.size() - at)
            throw BuildError("image pack entry runs past the end");
        Bytes e(pack.begin() + static_cast<long>(at), pack.begin() + static_cast<long>(at + length));
        for (std::uint8_t& b : e)
            b ^= kPackScramble;
        entries.push_back(std::move(e));
        at += length;
    }
    return entries;
}
