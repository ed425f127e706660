#pragma once

// A screenshot of a scripted run, as the game's PNG decoder reads it.

#include "GameRun.h"

#include "graphics/Image.h"
#include "runtime/Ref.h"

#include <set>
#include <unordered_map>

namespace content {

constexpr int kWidth = 640, kHeight = 480;

struct Shot {
    lang::Ref<Image> image;

    explicit Shot(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        image = bytes.empty() ? lang::make<Image>(0, 0, false) : lang::make<Image>(bytes.data(), int(bytes.size()));
    }
    bool ok() const { return image->isLoaded() && image->getWidth() == kWidth && image->getHeight() == kHeight; }
    uint32_t pixel(int i) const { return image->getPixels()[i] | 0xFF000000u; }

    int distinctColours() const
    {
        std::set<uint32_t> colours;
        for (int i = 0; i < kWidth * kHeight; ++i)
            colours.insert(pixel(i));
        return int(colours.size());
    }
    // The share of the picture covered by its most common colour.
    double largestColourShare() const
    {
        std::unordered_map<uint32_t, int> counts;
        int most = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
            most = std::max(most, ++counts[pixel(i)]);
        return double(most) / (kWidth * kHeight);
    }
    // The share of pixels that differ from the other picture's.
    double differenceFrom(const Shot& other) const
    {
        int differ = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
            differ += pixel(i) != other.pixel(i);
        return double(differ) / (kWidth * kHeight);
    }
};

}  // namespace content
