/*
 * Tests GifDecoder from two sides. Pictures made by giflib's encoder are decoded by giflib and by
 * GifDecoder, and the resulting 32-bit pixels must agree. HandGif instead packs chosen LZW codes
 * bit by bit, which allows broken files and unusual streams whose pixels are known in advance.
 * Both sides share one rule about the screen: pixels that the image does not reach show index 0 of
 * the colour table in use, or transparency if that is the transparent index.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "graphics/GifDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// At least one of globalBits and localBits must be nonzero, because encode takes the number of
// colours from them and the local table wins when both are set. The image rectangle may reach past
// the screen.
struct GifCase {
    const char* name;
    int screenWidth, screenHeight;
    int left, top, width, height;
    bool interlaced;
    int globalBits;  // 0: no global table
    int localBits;   // 0: no local table
    int transparent;  // -1: none
    int run;          // each index repeats this often (long runs exercise the string codes)
};

// Short, so that the test list (and CTest, which puts the parameter into the
// test's name) shows the picture's size, not a dump of the object's bytes.
void PrintTo(const GifCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

// The test that cuts a file short takes entry 5 by its index, so inserting a case before it would
// change what that test decodes. The names become parts of test names, so they must be unique and
// made of letters, digits and underscores.
const GifCase kCases[] = {
    {"single_pixel", 1, 1, 0, 0, 1, 1, false, 1, 0, -1, 1},
    {"odd_size", 13, 7, 0, 0, 13, 7, false, 3, 0, -1, 1},
    {"interlaced", 11, 19, 0, 0, 11, 19, true, 4, 0, -1, 2},
    {"transparent", 8, 8, 0, 0, 8, 8, false, 2, 0, 1, 1},
    {"local_table_inside_screen", 20, 10, 3, 2, 6, 4, false, 1, 5, -1, 1},
    {"long_runs_fill_the_table", 64, 64, 0, 0, 64, 64, false, 8, 0, -1, 37},
    {"interlaced_local_transparent", 17, 9, 0, 0, 17, 9, true, 0, 8, 200, 3},
    {"image_past_the_screen_edge", 10, 6, 6, 3, 8, 5, false, 2, 0, -1, 1},
};

// giflib's output callback. UserData is the pointer that was handed to EGifOpen, and returning
// anything but the full length would count as a write error.
int writeBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

struct ReadCursor {
    const Bytes* bytes;
    size_t position;
};

int readBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* in = static_cast<ReadCursor*>(gif->UserData);
    // The count is clamped to what is left: with 3 bytes remaining and 10 requested, 3 are copied
    // and 3 returned, which giflib takes as a failed read. The position therefore never passes the
    // size, and the subtraction cannot wrap.
    size_t n = std::min(static_cast<size_t>(length), in->bytes->size() - in->position);
    std::memcpy(data, in->bytes->data() + in->position, n);
    in->position += n;
    return static_cast<int>(n);
}

// Zero bits give a null pointer, which stands for "no table" in the giflib calls that take it. The
// seed shifts the red values so that global and local tables differ: entry 0 has red 1 in one and
// 50 in the other, and a decoder using the wrong table is caught.
std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> colourMap(int bits, int seed) {
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(bits ? GifMakeMapObject(1 << bits, nullptr) : nullptr,
                                                                   GifFreeMapObject);
    for (int i = 0; map && i < map->ColorCount; ++i)
        map->Colors[i] = {static_cast<GifByteType>(i * 7 + seed), static_cast<GifByteType>(255 - i),
                          static_cast<GifByteType>(i * 13)};
    return map;
}

// Writes the case with giflib's encoder; rows go out in file order.
Bytes encode(const GifCase& c) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeBytes, &error);
    EXPECT_NE(gif, nullptr);
    // Must come before the screen descriptor, since that call writes the version into the file
    // header.
    EGifSetGifVersion(gif, true);
    auto global = colourMap(c.globalBits, 1);
    auto local = colourMap(c.localBits, 50);
    // Indices must stay inside the table that the image uses. With 1 global bit and 5 local bits
    // there are 32 colours, not 2.
    int colours = 1 << (c.localBits ? c.localBits : c.globalBits);
    EXPECT_EQ(EGifPutScreenDesc(gif, c.screenWidth, c.screenHeight, 8, 0, global.get()), GIF_OK);
    // The control extension applies to the image that follows it, so it has to be written before
    // the image descriptor.
    if (c.transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = c.transparent;
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, c.left, c.top, c.width, c.height, c.interlaced, local.get()), GIF_OK);
    std::vector<std::vector<GifPixelType>> rows(static_cast<size_t>(c.height));
    unsigned seed = 12345;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // k numbers the runs across row ends. At width 64 and run 37, pixels 0 to 36 share one
            // index and the next run covers 37 to 73, which carries on into row 1. The index is
            // computed from k alone, so the picture is the same each time.
            int k = (y * c.width + x) / c.run;
            seed = static_cast<unsigned>(k) * 2654435761u ^ 0x9E3779B9u;
            rows[static_cast<size_t>(y)].push_back(static_cast<GifPixelType>((seed >> 13) % static_cast<unsigned>(colours)));
        }
    std::vector<int> order;
    if (c.interlaced) {
        // Each pair is a first row and a step. For 19 rows the order is 0, 8, 16, then 4, 12, then
        // 2, 6, 10, 14, 18, then the odd rows. The encoder takes lines as they come, so the
        // reordering has to happen here.
        const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        for (const auto& p : passes)
            for (int y = p[0]; y < c.height; y += p[1]) order.push_back(y);
    } else {
        for (int y = 0; y < c.height; ++y) order.push_back(y);
    }
    for (int y : order) EXPECT_EQ(EGifPutLine(gif, rows[static_cast<size_t>(y)].data(), c.width), GIF_OK);
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

// The first image composed onto its logical screen as the game shows it.
bool decodeWithGiflib(const Bytes& bytes, std::vector<uint32_t>& pixels, int& width, int& height, bool& transparent) {
    ReadCursor cursor{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&cursor, readBytes, &error);
    if (!gif) return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (ok) {
        width = gif->SWidth;
        height = gif->SHeight;
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock gcb{};
        // If the image has no control extension, the call below leaves gcb as it is. With the zero
        // from the initialiser, index 0 would then pass for transparent.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &gcb);
        transparent = gcb.TransparentColor != NO_TRANSPARENT_COLOR;
        // The screen starts as index 0, so the parts outside the image get entry 0 of the image's
        // own table when it has one, even though they lie beyond its rectangle.
        std::vector<int> indices(static_cast<size_t>(width * height), 0);
        const GifImageDesc& d = image.ImageDesc;
        // Clips the image to the screen while still stepping through RasterBits by the full image
        // width. An 8 x 5 image at 6,3 on a 10 x 6 screen keeps columns 6 to 9 and rows 3 to 5.
        // giflib has already put interlaced rows back into picture order.
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                if (d.Left + x < width && d.Top + y < height)
                    indices[static_cast<size_t>((d.Top + y) * width + d.Left + x)] = image.RasterBits[y * d.Width + x];
        pixels.clear();
        for (int i : indices) {
            // Transparency is tested before the table size, so a transparent index beyond the
            // table still gives 0 and not opaque black.
            if (i == gcb.TransparentColor)
                pixels.push_back(0);
            else if (i < map->ColorCount)
                pixels.push_back(0xFF000000u | map->Colors[i].Red << 16 | map->Colors[i].Green << 8 | map->Colors[i].Blue);
            else
                pixels.push_back(0xFF000000u);
        }
    }
    // Closing frees the saved images and colour maps, so it has to wait until the pixels have been
    // copied out. It runs after a failed read too.
    DGifCloseFile(gif, &error);
    return ok;
}

class GifAgainstGiflib : public testing::TestWithParam<GifCase> {};

}  // namespace

TEST_P(GifAgainstGiflib, SamePixels) {
    Bytes bytes = encode(GetParam());
    std::vector<uint32_t> expected;
    int width = 0, height = 0;
    bool expectedTransparency = false;
    ASSERT_TRUE(decodeWithGiflib(bytes, expected, width, height, expectedTransparency));

    std::shared_ptr<platform::Surface> surface;
    bool transparency = false;
    ASSERT_TRUE(GifDecoder::decode(bytes.data(), bytes.size(), surface, transparency));
    // The sizes must match before the loop below, which indexes both pixel buffers with giflib's
    // width and height.
    ASSERT_EQ(surface->width(), width);
    ASSERT_EQ(surface->height(), height);
    EXPECT_EQ(transparency, expectedTransparency);
    for (int i = 0; i < width * height; ++i)
        ASSERT_EQ(surface->pixels()[i], expected[static_cast<size_t>(i)]) << "pixel " << i % width << "," << i / width;
}

INSTANTIATE_TEST_SUITE_P(Varied, GifAgainstGiflib, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GifCase>& info) { return std::string(info.param.name); });

TEST(GifDecoderTest, CutInsideTheImageDataKeepsWhatWasDecoded) {
    const GifCase& c = kCases[5];  // 64 x 64, one image covering the screen
    Bytes full = encode(c);
    std::vector<uint32_t> expected;
    int width = 0, height = 0;
    bool transparency = false;
    ASSERT_TRUE(decodeWithGiflib(full, expected, width, height, transparency));

    // The cut has to fall past the 13 bytes of header and screen descriptor and the 768-byte
    // colour table, somewhere in the image data. The bounds on k below confirm that a fair part of
    // the picture was decoded, but not the whole.
    Bytes cut(full.begin(), full.begin() + static_cast<long>(full.size() * 6 / 10));
    std::vector<uint32_t> ignored;
    EXPECT_FALSE(decodeWithGiflib(cut, ignored, width, height, transparency));  // giflib gives up entirely

    std::shared_ptr<platform::Surface> surface;
    ASSERT_TRUE(GifDecoder::decode(cut.data(), cut.size(), surface, transparency));
    const uint32_t* p = surface->pixels();
    int n = width * height;
    // Counts the pixels that agree with the whole picture. It may run on past the last decoded
    // pixel where the picture itself has the background colour, which does no harm: from k on,
    // only background is expected.
    int k = 0;
    while (k < n && p[k] == expected[static_cast<size_t>(k)]) ++k;
    EXPECT_GT(k, n / 4);
    EXPECT_LT(k, n);
    // colourMap(8, 1) makes entry 0 red 1, green 255, blue 0.
    uint32_t background = 0xFF000000u | 1 << 16 | 255 << 8;  // colour 0 of the case's table
    for (int i = k; i < n; ++i) ASSERT_EQ(p[i], background) << i;

    // Of these 20 bytes 13 come before the table, leaving 7 of its 768. With no image data there
    // is nothing to keep, so this cut is refused.
    Bytes header(full.begin(), full.begin() + 20);  // inside the colour table
    EXPECT_FALSE(GifDecoder::decode(header.data(), header.size(), surface, transparency));
}

namespace {

// A small GIF by hand: 89a header, screen, optional two-colour (or given)
// global table, optional extension bytes, then an image descriptor and
// image data packed from (code, width) pairs.
struct HandGif {
    int screenWidth = 4, screenHeight = 1;
    int globalBits = 1;  // entries = 2 << (bits - 1); 0 = none
    Bytes beforeImage;
    int imageWidth = 4, imageHeight = 1;
    uint8_t imagePacked = 0;
    uint8_t minimumCodeSize = 2;
    // The widths are written as given and not worked out by build, so a test must widen its codes
    // at the point where the decoder's table makes it expect wider ones.
    std::vector<std::pair<int, int>> codes;
    bool terminate = true;

    // Writes the file front to back. The image data goes into a single sub-block whose length is
    // one byte, so the packed codes must stay within 255 bytes.
    Bytes build() const {
        Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
        // GIF stores 16-bit numbers low byte first: 20000, or 0x4E20, becomes 0x20, 0x4E.
        auto word = [&](int v) {
            b.push_back(static_cast<uint8_t>(v & 0xFF));
            b.push_back(static_cast<uint8_t>(v >> 8));
        };
        word(screenWidth);
        word(screenHeight);
        // Bit 7 announces the global table and the low bits hold its size in bits minus one, so 3
        // bits give 0x82 and eight entries.
        b.push_back(globalBits ? static_cast<uint8_t>(0x80 | (globalBits - 1)) : 0);
        b.push_back(0);
        b.push_back(0);
        for (int i = 0; i < (globalBits ? 1 << globalBits : 0); ++i) {
            b.push_back(static_cast<uint8_t>(0x10 * (i + 1)));
            b.push_back(static_cast<uint8_t>(0x20 * (i + 1)));
            b.push_back(static_cast<uint8_t>(0x30 * (i + 1)));
        }
        // These bytes land where extensions belong, between the global table and the image. A test
        // can also put a trailer or an unknown block here.
        b.insert(b.end(), beforeImage.begin(), beforeImage.end());
        b.push_back(0x2C);
        word(0);
        word(0);
        word(imageWidth);
        word(imageHeight);
        b.push_back(imagePacked);
        b.push_back(minimumCodeSize);
        Bytes packed;
        uint32_t bits = 0;
        int count = 0;
        // Codes are packed from the lowest bit up. The pairs (4, 3), (1, 3), (7, 3) add up to 4 +
        // 8 + 448 = 0x1CC, giving the byte 0xCC and one bit left over, which goes out below as
        // 0x01.
        for (auto [code, width] : codes) {
            bits |= static_cast<uint32_t>(code) << count;
            count += width;
            while (count >= 8) {
                packed.push_back(static_cast<uint8_t>(bits));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) packed.push_back(static_cast<uint8_t>(bits));
        b.push_back(static_cast<uint8_t>(packed.size()));
        b.insert(b.end(), packed.begin(), packed.end());
        if (terminate) b.push_back(0);
        b.push_back(0x3B);
        return b;
    }
};

// Entry i of the hand-made table, as build() writes it (each byte wraps).
uint32_t colour(int i) {
    // For i = 7 the products are 0x80, 0x100 and 0x180, which wrap to 0x80, 0x00 and 0x80, so the
    // result is 0xFF800080.
    return 0xFF000000u | static_cast<uint32_t>(0x10 * (i + 1) & 0xFF) << 16 |
           static_cast<uint32_t>(0x20 * (i + 1) & 0xFF) << 8 | static_cast<uint32_t>(0x30 * (i + 1) & 0xFF);
}

// The flag is reset first, so a decoder that leaves it alone reads as "not transparent". On
// failure pixels keeps its old content. The copy takes the surface as width times height pixels
// without gaps between rows.
bool decode(const HandGif& g, std::vector<uint32_t>& pixels, bool& transparency) {
    Bytes bytes = g.build();
    std::shared_ptr<platform::Surface> surface;
    transparency = false;
    if (!GifDecoder::decode(bytes.data(), bytes.size(), surface, transparency)) return false;
    pixels.assign(surface->pixels(), surface->pixels() + surface->width() * surface->height());
    return true;
}

}  // namespace

// After a clear and code 1 the next free entry is 6, so 6 would be valid but 7 is not; right after
// a clear, 6 has no previous string to build on. GIF codes end at 12 bits, while a minimum code
// size of 12 would start at 13. The 20000 x 1 screen has little area, so it tests a limit on the
// side. The 65535 x 65535 frame has more pixels than a signed 32-bit int can count.
TEST(GifDecoderTest, RefusesBrokenFiles) {
    // Minimum code size 2: clear 4, end 5, first free entry 6, codes 3 bits wide.
    struct Case {
        const char* name;
        HandGif gif;
    } cases[] = {
        {"code above the next free entry", [] { HandGif g; g.codes = {{4, 3}, {1, 3}, {7, 3}}; return g; }()},
        {"string code with nothing before it", [] { HandGif g; g.codes = {{4, 3}, {6, 3}}; return g; }()},
        {"minimum code size 12", [] { HandGif g; g.minimumCodeSize = 12; g.codes = {{1, 13}}; return g; }()},
        {"no colour table at all", [] { HandGif g; g.globalBits = 0; g.codes = {{4, 3}, {1, 3}}; return g; }()},
        {"trailer before any image", [] { HandGif g; g.beforeImage = {0x3B}; return g; }()},
        {"unknown block", [] { HandGif g; g.beforeImage = {0x99}; return g; }()},
        {"empty logical screen", [] { HandGif g; g.screenWidth = 0; g.codes = {{4, 3}, {1, 3}}; return g; }()},
        {"logical screen too large", [] { HandGif g; g.screenWidth = 20000; g.codes = {{4, 3}, {1, 3}}; return g; }()},
        {"frame too large", [] { HandGif g; g.imageWidth = 65535; g.imageHeight = 65535; g.codes = {{4, 3}, {1, 3}}; return g; }()},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels;
        bool transparency;
        EXPECT_FALSE(decode(c.gif, pixels, transparency)) << c.name;
    }
    // The comment block claims 200 bytes when one is left, so the decoder has to compare the
    // length with the remaining input before it skips.
    Bytes extensionPastTheEnd = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 1, 1, 1, 0x21, 0xFE, 200, 'x'};
    std::shared_ptr<platform::Surface> surface;
    bool transparency = false;
    EXPECT_FALSE(GifDecoder::decode(extensionPastTheEnd.data(), extensionPastTheEnd.size(), surface, transparency));
}

// These streams are odd but must be accepted, and pixels they never reach show colour 0. In the
// first case code 6 yields two pixels, so codes 1 and 6 fill the 3-wide image and the fourth
// column is bare screen.
TEST(GifDecoderTest, LzwStreamsThatEndOrRunOn) {
    struct Case {
        const char* name;
        HandGif gif;
        std::vector<uint32_t> expected;
    } cases[] = {
        // 6 is the entry being made: its string is 1 followed by 1.
        {"code of the entry being made", [] { HandGif g; g.imageWidth = 3; g.codes = {{4, 3}, {1, 3}, {6, 3}, {5, 3}}; return g; }(),
         {colour(1), colour(1), colour(1), colour(0)}},
        {"zero-length sub-block ends the data", [] { HandGif g; g.codes = {{4, 3}, {1, 3}}; return g; }(),
         {colour(1), colour(0), colour(0), colour(0)}},
        {"indices past the image are dropped", [] { HandGif g; g.imageWidth = 2; g.codes = {{4, 3}, {1, 3}, {0, 3}, {1, 4}, {1, 4}}; return g; }(),
         {colour(1), colour(0), colour(0), colour(0)}},
        {"no clear code first", [] { HandGif g; g.codes = {{1, 3}, {0, 3}, {5, 3}}; return g; }(),
         {colour(1), colour(0), colour(0), colour(0)}},
        {"indices beyond the table are black", [] { HandGif g; g.codes = {{4, 3}, {3, 3}, {2, 3}, {5, 4}}; return g; }(),
         {0xFF000000u, 0xFF000000u, colour(0), colour(0)}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels;
        bool transparency;
        ASSERT_TRUE(decode(c.gif, pixels, transparency)) << c.name;
        // Comparing whole vectors also checks the number of pixels.
        EXPECT_EQ(pixels, c.expected) << c.name;
        EXPECT_FALSE(transparency);
    }
}

TEST(GifDecoderTest, InterlacedRowsLandInTheirPasses) {
    HandGif g;
    g.screenWidth = 1;
    g.screenHeight = 8;
    g.imageWidth = 1;
    g.imageHeight = 8;
    // Bit 0x40 of the image descriptor marks the rows as interlaced.
    g.imagePacked = 0x40;
    g.globalBits = 3;
    g.minimumCodeSize = 3;  // clear 8, end 9: codes 4 bits, then 5 from entry 16 on
    // The first free entry is 10, and codes 1 to 6 add entries 10 to 15. The next one would be 16,
    // so code 7 is the first to need 5 bits.
    g.codes = {{8, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 5}};
    std::vector<uint32_t> pixels;
    bool transparency;
    ASSERT_TRUE(decode(g, pixels, transparency));
    // The four passes over 8 rows take row 0, row 4, rows 2 and 6, then the odd rows. Each decoded
    // row k carries index k, so a misplaced row shows up as a wrong colour.
    const int rowOfDecoded[8] = {0, 4, 2, 6, 1, 3, 5, 7};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(pixels[static_cast<size_t>(rowOfDecoded[k])], colour(k)) << "decoded row " << k;
}

// Index 5 lies beyond the two-entry table, yet it must come out as transparent 0 and not as black.
// An application extension with two sub-blocks follows the control extension, and skipping it must
// not lose the transparent index.
TEST(GifDecoderTest, TransparentIndexComesFromTheControlExtension) {
    HandGif g;
    // Graphic control extension: packed bit 0 set, delay 0, index 5 (beyond the table).
    g.beforeImage = {0x21, 0xF9, 4, 1, 0, 0, 5, 0, 0x21, 0xFF, 3, 'a', 'b', 'c', 2, 'x', 'y', 0};
    // With a minimum code size of 3 index 5 can be written as a plain code, though the table has
    // just two colours.
    g.minimumCodeSize = 3;
    g.codes = {{8, 4}, {5, 4}, {1, 4}, {9, 4}};
    std::vector<uint32_t> pixels;
    bool transparency;
    ASSERT_TRUE(decode(g, pixels, transparency));
    EXPECT_TRUE(transparency);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x00000000u, colour(1), colour(0), colour(0)}));
}

// Minimum code size 1 (two colours): clear 2, end 3, and the first free entry 4 does not
// fit two bits, so the code after the first is already three bits wide, four bits from
// entry 8 on and five from 16. These codes are what an encoder writes for the pattern;
// giflib reads them to the same 35 pixels.
TEST(GifDecoderTest, MinimumCodeSizeOneWidensAsTheTableFills) {
    // Each character is a table index, 7 x 5 = 35 of them, row by row.
    const char* pattern = "10100101111111010100100011001000110";
    HandGif g;
    g.screenWidth = g.imageWidth = 7;
    g.screenHeight = g.imageHeight = 5;
    g.minimumCodeSize = 1;
    // After the clear, codes 1, 0, 4, 5, 5 give 1, 0, 10, 01, 01, the first eight pixels.
    // Meanwhile entries 4 to 7 become 10, 01, 100 and 010, so the next code is 4 bits wide. Code 9
    // later names the entry being made at that moment, 11.
    g.codes = {{2, 2}, {1, 2}, {0, 3},  {4, 3},  {5, 3}, {5, 3}, {1, 4}, {9, 4}, {10, 4}, {7, 4},
               {6, 4}, {6, 4}, {8, 4},  {0, 4},  {7, 5}, {16, 5}, {9, 5}, {0, 5}, {3, 5}};
    std::vector<uint32_t> expected;
    for (const char* p = pattern; *p; ++p) expected.push_back(colour(*p - '0'));

    std::vector<uint32_t> pixels;
    bool transparency;
    ASSERT_TRUE(decode(g, pixels, transparency));
    EXPECT_EQ(pixels, expected);

    std::vector<uint32_t> fromGiflib;
    int width = 0, height = 0;
    // Reading the same bytes with giflib guards against a mistake in the hand-made codes that
    // GifDecoder might happen to share.
    ASSERT_TRUE(decodeWithGiflib(g.build(), fromGiflib, width, height, transparency));
    EXPECT_EQ(fromGiflib, expected) << "the hand-made codes are what giflib reads too";
}
