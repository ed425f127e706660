#pragma once

// Damaged copies of the game's real content: archives with entries removed or
// replaced, and pictures cut short, bit-flipped or claiming absurd sizes.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace reliability {

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Every entry of an archive, in its order.
inline std::vector<std::pair<std::string, Bytes>> readArchive(const std::filesystem::path& path)
{
    std::vector<std::pair<std::string, Bytes>> entries;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        ADD_FAILURE() << "cannot open " << path;
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t info;
        zip_stat_index(zip, i, 0, &info);
        Bytes data(info.size);
        zip_file_t* file = zip_fopen_index(zip, i, 0);
        if (!file || zip_fread(file, data.data(), data.size()) != zip_int64_t(data.size()))
            ADD_FAILURE() << "cannot read " << info.name << " of " << path;
        if (file)
            zip_fclose(file);
        entries.emplace_back(info.name, std::move(data));
    }
    zip_close(zip);
    return entries;
}

// A copy of `entries` in which each named entry is replaced, or left out when its
// replacement is empty; names not in the archive are added. Entries named in
// `stored` are kept uncompressed, so that their bytes can be found and damaged.
inline void writeArchive(const std::filesystem::path& path, const std::vector<std::pair<std::string, Bytes>>& entries,
                         const std::map<std::string, std::optional<Bytes>>& edits = {},
                         const std::vector<std::string>& stored = {})
{
    std::vector<std::pair<std::string, Bytes>> out;
    for (const auto& [name, data] : entries) {
        auto edit = edits.find(name);
        if (edit == edits.end())
            out.emplace_back(name, data);
        else if (edit->second)
            out.emplace_back(name, *edit->second);
    }
    for (const auto& [name, data] : edits)
        if (data && std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; }))
            out.emplace_back(name, *data);
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : out) {
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        if (std::find(stored.begin(), stored.end(), name) != stored.end()) {
            ASSERT_EQ(zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
        }
    }
    ASSERT_EQ(zip_close(zip), 0);
}

inline Bytes cut(const Bytes& data, std::size_t keep)
{
    return Bytes(data.begin(), data.begin() + std::min(keep, data.size()));
}

// Every step-th byte from the start onwards, inverted in four bits.
inline Bytes flipBits(Bytes data, std::size_t from, std::size_t step)
{
    for (std::size_t i = from; i < data.size(); i += step)
        data[i] ^= 0x5A;
    return data;
}

inline void putBig32(Bytes& data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

inline std::uint32_t big32(const Bytes& data, std::size_t at)
{
    return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
           data[at + 3];
}

inline std::uint32_t crc32(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The real PNG with its header claiming another size (its checksum made right, so
// that only the size is wrong).
inline Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height)
{
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height.
    putBig32(png, 16, width);
    putBig32(png, 20, height);
    putBig32(png, 29, crc32(png.data() + 12, 17));
    return png;
}

// A whole, valid PNG of that size, black in one bit a pixel: the pixels are stored
// uncompressed, so that the file is made without a compressor and without a picture
// of that size in memory.
inline Bytes blackPng(std::uint32_t width, std::uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const Bytes& body) {
        const std::size_t at = png.size();
        png.resize(at + 8);
        putBig32(png, at, static_cast<std::uint32_t>(body.size()));
        std::copy(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4));
        png.insert(png.end(), body.begin(), body.end());
        png.resize(png.size() + 4);
        putBig32(png, png.size() - 4, crc32(png.data() + at + 4, body.size() + 4));
    };
    Bytes header(13, 0);
    putBig32(header, 0, width);
    putBig32(header, 4, height);
    header[8] = 1;  // one bit of grey a pixel
    chunk("IHDR", header);
    // Each row: filter 0, then its zero bytes; in stored deflate blocks of at most 65535.
    const std::size_t rawSize = std::size_t(height) * (1 + (width + 7) / 8);
    Bytes zlib = {0x78, 0x01};
    for (std::size_t done = 0; done < rawSize;) {
        const std::size_t n = std::min<std::size_t>(65535, rawSize - done);
        done += n;
        zlib.push_back(done == rawSize ? 1 : 0);
        zlib.push_back(static_cast<unsigned char>(n));
        zlib.push_back(static_cast<unsigned char>(n >> 8));
        zlib.push_back(static_cast<unsigned char>(~n));
        zlib.push_back(static_cast<unsigned char>(~n >> 8));
        zlib.insert(zlib.end(), n, 0);
    }
    // The Adler-32 of all those zeros: 1, and the count of bytes.
    zlib.resize(zlib.size() + 4);
    putBig32(zlib, zlib.size() - 4, static_cast<std::uint32_t>((rawSize % 65521) << 16 | 1));
    chunk("IDAT", zlib);
    chunk("IEND", Bytes());
    return png;
}

// The real JPEG with its frame header claiming another size.
inline Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        if (jpeg[at] != 0xFF) {
            ADD_FAILURE() << "no frame header found";
            break;
        }
        const unsigned marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xC2) {
            jpeg[at + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[at + 6] = static_cast<unsigned char>(height);
            jpeg[at + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[at + 8] = static_cast<unsigned char>(width);
            break;
        }
        at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return jpeg;
}

// A GIF of one colour table and one pixel's worth of data whose screen and image
// claim the size given.
inline Bytes gifClaiming(std::uint16_t width, std::uint16_t height)
{
    const unsigned char w0 = width & 0xFF, w1 = width >> 8, h0 = height & 0xFF, h1 = height >> 8;
    return {'G', 'I', 'F', '8', '9', 'a', w0, w1, h0, h1, 0x80, 0, 0, 255, 0, 0, 0, 0, 0,
            ',', 0, 0, 0, 0, w0, w1, h0, h1, 0, 2, 2, 'D', 1, 0, ';'};
}

inline std::string textOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The real data file with integer entry `entry` set to `value`: its line starts with the
// number, then the comment naming the entry.
inline Bytes withEntry(const Bytes& datfile, int entry, long long value)
{
    const std::regex line("(^|\n)-?[0-9]+([ \t]*;[ \t]*" + std::to_string(entry) + "[ \t])");
    const std::string text = textOf(datfile);
    std::smatch found;
    if (!std::regex_search(text, found, line)) {
        ADD_FAILURE() << "the data file has no line for entry " << entry;
        return datfile;
    }
    return bytesOf(found.prefix().str() + found[1].str() + std::to_string(value) + found[2].str() +
                   found.suffix().str());
}

}  // namespace reliability
