/*
 * Turns a raster into a GIF held in memory. Pixels are laid over the matte, the distinct colours
 * of the visible ones become the palette, directly or through medianCut when there are more than
 * 255, and each visible pixel is then given its nearest palette entry. Index 0 is kept for
 * transparency, so palette entry p is written as index p + 1 throughout. giflib does the encoding
 * and hands its output to writeToBytes, which appends it to the result.
 */
#include "ImageEncoders.h"
#include "Raster.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <map>

namespace {

using Rgb = std::array<int, 3>;

// Median cut: split the box with the widest channel range at its median until there
// are enough boxes; each box's mean becomes one palette colour.
std::vector<Rgb> medianCut(std::vector<Rgb> colours, std::size_t wanted)
{
    // A half-open range of positions in colours. The first box must not be empty, because the mean
    // at the end divides by the box's size; gif calls this only with more than 255 colours, and
    // splitting leaves at least one on each side.
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    // Returns the largest spread among the three channels and sets channel to the one that has it,
    // the first of them on a tie.
    auto widest = [&colours](const Box& b, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, colours[i][c]);
                hi = std::max(hi, colours[i][c]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = c;
            }
        }
        return best;
    };
    while (boxes.size() < wanted) {
        std::size_t pick = boxes.size();
        int pickRange = 0, pickChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int channel = 0;
            const int range = widest(boxes[i], channel);
            // pickRange starts at 0, so a box of a single colour is passed over, and on equal
            // ranges the earlier box wins.
            if (boxes[i].end - boxes[i].begin > 1 && range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = channel;
            }
        }
        // No box can be split further, so the palette stays smaller than wanted.
        if (pick == boxes.size())
            break;
        // This has to be a copy: boxes[pick] is overwritten below before b.end is used for the
        // second half.
        Box b = boxes[pick];
        // Sorting just this box's range leaves the other boxes' contents in place. Ties on the
        // channel are settled by the whole colour, so the order does not depend on how std::sort
        // treats equal elements.
        std::sort(colours.begin() + static_cast<long>(b.begin), colours.begin() + static_cast<long>(b.end),
                  [pickChannel](const Rgb& x, const Rgb& y) {
                      return x[pickChannel] != y[pickChannel] ? x[pickChannel] < y[pickChannel] : x < y;
                  });
        // The cut is by number of colours, not by value: a box from 0 to 5 becomes 0 to 2 and 2 to
        // 5.
        const std::size_t mid = (b.begin + b.end) / 2;
        boxes[pick] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<Rgb> palette;
    for (const Box& b : boxes) {
        long sum[3] = {0, 0, 0};
        for (std::size_t i = b.begin; i < b.end; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += colours[i][c];
        // Adding n / 2 rounds to the nearest whole number: a sum of 11 over 4 colours gives 13 / 4
        // = 3.
        const long n = static_cast<long>(b.end - b.begin);
        palette.push_back({static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                           static_cast<int>((sum[2] + n / 2) / n)});
    }
    return palette;
}

// giflib's output callback. UserData is the pointer given to EGifOpen, and returning the full
// length tells giflib that everything was written.
int writeToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

} // namespace

Bytes ImageEncoders::gif(const Raster& raster, std::uint32_t matte)
{
    const int w = raster.width(), h = raster.height();
    const std::vector<std::uint8_t> rgba = raster.straightRgba();
    const int matteRgb[3] = {static_cast<int>((matte >> 16) & 255), static_cast<int>((matte >> 8) & 255),
                             static_cast<int>(matte & 255)};
    const std::size_t count = static_cast<std::size_t>(w) * h;
    std::vector<Rgb> pixels(count);
    std::vector<bool> clear(count);
    std::vector<Rgb> shown;
    for (std::size_t i = 0; i < count; ++i) {
        const int a = rgba[i * 4 + 3];
        // An alpha of 127 becomes transparent and 128 becomes solid, its colour already mixed with
        // the matte.
        clear[i] = a < 128;
        for (int c = 0; c < 3; ++c)
            pixels[i][c] = (rgba[i * 4 + c] * a + matteRgb[c] * (255 - a) + 127) / 255;
        if (!clear[i])
            shown.push_back(pixels[i]);
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first. Each colour
    // then counts once in the median cut, however many pixels use it.
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    const std::vector<Rgb> palette = shown.size() <= 255 ? shown : medianCut(shown, 255);

    // Index 0 is the transparent colour; the palette follows it.
    std::map<Rgb, int> nearest;
    std::vector<GifByteType> indexes(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (clear[i]) {
            indexes[i] = 0;
            continue;
        }
        // The palette is searched once for each distinct colour; further pixels of that colour
        // take the stored index.
        auto found = nearest.find(pixels[i]);
        if (found == nearest.end()) {
            int best = 0;
            long bestDistance = -1;
            for (std::size_t p = 0; p < palette.size(); ++p) {
                long d = 0;
                for (int c = 0; c < 3; ++c)
                    d += static_cast<long>(pixels[i][c] - palette[p][c]) * (pixels[i][c] - palette[p][c]);
                // The negative start makes the first entry win at once, so a visible pixel cannot
                // keep index 0. Equal distances keep the lower index.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(p) + 1;
                }
            }
            found = nearest.emplace(pixels[i], best).first;
        }
        indexes[i] = static_cast<GifByteType>(found->second);
    }

    // giflib wants a power of two here, so the map has all 256 entries and those beyond the
    // palette are filled with black.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    map->Colors[0] = {static_cast<GifByteType>(matteRgb[0]), static_cast<GifByteType>(matteRgb[1]),
                      static_cast<GifByteType>(matteRgb[2])};
    for (int p = 1; p < 256; ++p) {
        const Rgb c = p - 1 < static_cast<int>(palette.size()) ? palette[p - 1] : Rgb{0, 0, 0};
        map->Colors[p] = {static_cast<GifByteType>(c[0]), static_cast<GifByteType>(c[1]),
                          static_cast<GifByteType>(c[2])};
    }

    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, writeToBytes, &error);
    if (!file) {
        GifFreeMapObject(map);
        throw BuildError("giflib could not start");
    }
    // The version goes out with the screen descriptor, so it is set before that; the graphics
    // control extension below belongs to GIF89a.
    EGifSetGifVersion(file, true);
    bool ok = EGifPutScreenDesc(file, w, h, 8, 0, map) == GIF_OK;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = 0;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The control block applies to the image that follows it, so it must be written before the
    // image descriptor.
    ok = ok && EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    ok = ok && EGifPutImageDesc(file, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(file, &indexes[static_cast<std::size_t>(y) * w], w) == GIF_OK;
    // Closing writes the GIF trailer into out, so it comes before the return. The failure is
    // thrown only after the file and the map have been dealt with.
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    if (!ok)
        throw BuildError("giflib failed to write a picture");
    return out;
}
