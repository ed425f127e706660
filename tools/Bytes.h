#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Every file the builder makes is a block of bytes before it goes into the archive.
using Bytes = std::vector<std::uint8_t>;

// A content fault (a missing picture, a wrong frame grid, an unreadable source) stops
// the build with this: a broken archive must never reach the game.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void putBigEndian32(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void putLittle16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void putLittle32(Bytes& out, std::uint32_t v)
{
    putLittle16(out, v & 0xFFFF);
    putLittle16(out, v >> 16);
}
