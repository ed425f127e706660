/*
 * Builds small file contents in memory and writes them to disk, singly or as the named entries of
 * a zip. The byte vectors from the makers go straight to writeFile, or through text() into the
 * strings writeArchive takes.
 */
#pragma once

// Files the whole-program runs make for themselves: tiny pictures and sounds,
// plain files and a resource archive.

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Bytes = std::vector<unsigned char>;

// A one-pixel GIF of the colour given.
inline Bytes gif(unsigned char r, unsigned char g, unsigned char b)
{
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, r, g, b, 0, 0, 0,
            ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
}

// A short silent sound.
inline Bytes wav()
{
    // 800 mono samples of 16 bits make 1600 data bytes, about 36 ms at 22050 Hz.
    const std::uint32_t samples = 800, dataBytes = samples * 2;
    Bytes out;
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) out.push_back((unsigned char)s[i]); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back((unsigned char)v); out.push_back((unsigned char)(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes: 36 + 1600 = 1636 in a file of 1644.
    text("RIFF"); u32(36 + dataBytes); text("WAVE");
    text("fmt "); u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    text("data"); u32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

inline void putInt(Bytes& out, std::uint32_t v)
{
    // High byte first, unlike the WAV's numbers: 3 becomes 0 0 0 3.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(v >> shift));
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeArchive(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed assertion returns from this function only; the calling test runs on.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        // The final 0 leaves the buffer with the caller; libzip reads it in zip_close, so entries
        // must live until then.
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    if (zip_close(zip) != 0) {
        // Copied first, since zip_discard frees the handle that owns the message.
        std::string why = zip_strerror(zip);
        zip_discard(zip);
        FAIL() << "cannot write " << path << ": " << why;
    }
}

inline std::string text(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

} // namespace e2e
