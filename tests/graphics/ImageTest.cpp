/*
 * Loads images from memory, from named files and through an installed opener, and checks size,
 * alpha flag and pixels, which are 0xAARRGGBB words. Bad input must leave an image that says it is
 * not loaded; no exception reaches the caller. Helpers read fixture files and patch PNG headers so
 * that the decoders meet false sizes. The opener is shared by the whole Image class, so a test
 * that installs one must put the default back. The encoder test closes the circle by writing files
 * and loading them again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "platform/PngEncoder.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string dataPath(const char* name) {
    return std::string(SPRONGLE_TEST_DATA) + "/graphics/" + name;
}

// A missing file is recorded as a failure and reads as no bytes. ASSERT cannot be used here, as it
// needs a function that returns void.
Bytes readFixture(const char* name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

lang::Ref<Image> fromBytes(const Bytes& b) {
    return lang::make<Image>(b.data(), static_cast<int>(b.size()));
}

// Relies on rows that follow each other without padding. Call it on loaded images only: after
// unload the width remains but the pixel pointer is null.
std::vector<uint32_t> pixelsOf(const Image& image) {
    return std::vector<uint32_t>(image.getPixels(), image.getPixels() + image.getWidth() * image.getHeight());
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: the register starts as all ones and is
// inverted at the end. A patched header needs a matching one, or it could be refused for its
// checksum and not for its size.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// Writes the highest byte first, as PNG stores numbers: 20000 becomes 00 00 4E 20.
void putBig32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Restores the default opener whatever a test installed.
struct OpenerGuard {
    // Being a destructor, this also runs when an ASSERT leaves the test early. Otherwise the
    // opener would live on with references to that test's dead locals.
    ~OpenerGuard() { Image::setOpener(nullptr); }
};

}  // namespace

TEST(ImageTest, BlankSurface) {
    Image image(4, 3, true);
    EXPECT_TRUE(image.isLoaded());
    // Four pixels of four bytes each.
    EXPECT_EQ(image.getStride(), 16);
    EXPECT_EQ(pixelsOf(image), std::vector<uint32_t>(12, 0));
    EXPECT_FALSE(image.hasAlpha());
    image.setAlpha(true);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.instanceOf("image"));

    Image refused(0, 5, true);
    EXPECT_FALSE(refused.isLoaded());
    EXPECT_EQ(refused.getWidth(), 0);
    // An image that holds no pixels ignores the alpha flag.
    refused.setAlpha(true);
    EXPECT_FALSE(refused.hasAlpha());
    // 400 million pixels make 1.6 billion bytes. That still fits a signed 32-bit int, so the
    // refusal cannot rest on overflow alone.
    Image huge(20000, 20000, true);
    EXPECT_FALSE(huge.isLoaded());
}

TEST(ImageTest, DecoderIsChosenBySignature) {
    Bytes png = readFixture("grey.png");
    // The untouched file loads, so the refusals below come from what is changed in it.
    EXPECT_TRUE(fromBytes(png)->isLoaded());
    // Six bytes are too few for anything.
    EXPECT_FALSE(fromBytes(Bytes(png.begin(), png.begin() + 6))->isLoaded());
    // A PNG that says GIF87a goes to the GIF decoder, which refuses it.
    Bytes lying = png;
    std::copy_n("GIF87a", 6, lying.begin());
    EXPECT_FALSE(fromBytes(lying)->isLoaded());
    // Neither GIF nor PNG: the JPEG decoder refuses it cleanly.
    Bytes junk(200, 0x42);
    auto image = fromBytes(junk);
    EXPECT_FALSE(image->isLoaded());
    // A refused picture reports no width.
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_TRUE(fromBytes(readFixture("magick_interlaced.gif"))->isLoaded());
}

TEST(ImageTest, PngChannelCases) {
    struct Case {
        const char* file;
        int width, height;
        bool alpha;
        // Expected words, row by row from the top. In 0x400A141E the alpha is 0x40 and the red
        // 0x0A.
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"grey.png", 2, 2, false, std::vector<uint32_t>(4, 0xFF808080u)},
        // Grey with alpha carries transparency like colour with alpha does.
        {"grey_alpha.png", 3, 1, true, std::vector<uint32_t>(3, 0x80808080u)},
        {"palette_trns.png", 3, 2, true, {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u, 0x00000000u}},
        // 16-bit samples keep their high bytes.
        {"rgb16.png", 2, 1, false, {0xFF12AB80u, 0xFFFF0100u}},
        {"rgba.png", 4, 4, true, std::vector<uint32_t>(16, 0x400A141Eu)},
    };
    for (const Case& c : cases) {
        auto image = fromBytes(readFixture(c.file));
        // Stops here on a failed load, because the pixel comparison needs pixels to read.
        ASSERT_TRUE(image->isLoaded()) << c.file;
        EXPECT_EQ(image->getWidth(), c.width) << c.file;
        EXPECT_EQ(image->getHeight(), c.height) << c.file;
        EXPECT_EQ(image->hasAlpha(), c.alpha) << c.file;
        EXPECT_EQ(pixelsOf(*image), c.pixels) << c.file;
    }
}

TEST(ImageTest, PngHeadersClaimingTooMuchAreRefused) {
    Bytes png = readFixture("grey.png");
    // IHDR data starts at 16; its CRC follows the 13 data bytes.
    struct Case {
        // The cases are a long side with a small area, 64 million pixels with shorter sides, and a
        // product that overflows 32 bits.
        uint32_t width, height;
    } cases[] = {{20000, 1}, {8000, 8000}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        Bytes patched = png;
        putBig32(patched, 16, c.width);
        putBig32(patched, 20, c.height);
        // The checksum covers the chunk's four type bytes, from offset 12, and its 13 data bytes:
        // 17 in all.
        putBig32(patched, 29, crc32(&patched[12], 17));
        EXPECT_FALSE(fromBytes(patched)->isLoaded()) << c.width << " x " << c.height;
    }
    Bytes cut(png.begin(), png.end() - 30);  // ends inside the image data
    // A PNG that stops early is refused outright, whereas a cut JPEG further down still loads.
    EXPECT_FALSE(fromBytes(cut)->isLoaded());
}

TEST(ImageTest, JpegDecodes) {
    auto photo = fromBytes(readFixture("photo.jpg"));
    ASSERT_TRUE(photo->isLoaded());
    EXPECT_EQ(photo->getWidth(), 64);
    EXPECT_EQ(photo->getHeight(), 48);
    EXPECT_FALSE(photo->hasAlpha());
    // JPEG has no transparency, so every pixel must come out opaque.
    for (uint32_t p : pixelsOf(*photo)) ASSERT_EQ(p >> 24, 0xFFu);

    auto grey = fromBytes(readFixture("grey.jpg"));
    ASSERT_TRUE(grey->isLoaded());
    for (uint32_t p : pixelsOf(*grey)) {
        ASSERT_EQ(p >> 16 & 0xFF, p & 0xFF);
        ASSERT_EQ(p >> 8 & 0xFF, p & 0xFF);
    }
    // The gradient runs from black at the top to white at the bottom.
    EXPECT_LT(grey->getPixels()[0] & 0xFF, 0x20u);
    // With 40 pixels to a row, this index is the first pixel of row 23.
    EXPECT_GT(grey->getPixels()[23 * 40] & 0xFF, 0xE0u);
}

TEST(ImageTest, CutJpegStillDecodesAtFullSize) {
    Bytes photo = readFixture("photo.jpg");
    auto full = fromBytes(photo);
    Bytes cut(photo.begin(), photo.begin() + static_cast<long>(photo.size() * 2 / 3));
    auto image = fromBytes(cut);
    ASSERT_TRUE(image->isLoaded());
    // The size stands in the header, ahead of the cut, so it is unaffected.
    EXPECT_EQ(image->getWidth(), 64);
    EXPECT_EQ(image->getHeight(), 48);
    EXPECT_EQ(image->getPixels()[0], full->getPixels()[0]);  // the part before the cut is intact
}

TEST(ImageTest, JpegHeaderClaimingTooMuchIsRefused) {
    Bytes photo = readFixture("photo.jpg");
    // Zero can stand for "not found", since a JPEG begins with FF D8 and the marker sought cannot
    // be at 0.
    size_t sof = 0;
    for (size_t i = 0; i + 1 < photo.size(); ++i)
        if (photo[i] == 0xFF && (photo[i + 1] == 0xC0 || photo[i + 1] == 0xC2)) {
            // FF C0 starts a baseline frame and FF C2 a progressive one. After the marker come two
            // length bytes and one for precision, so the height is at +5 and the width at +7, high
            // byte first.
            sof = i;
            break;
        }
    ASSERT_NE(sof, 0u);
    photo[sof + 5] = 0xFF;  // height 65280 and more
    photo[sof + 7] = 0xFF;  // width likewise
    EXPECT_FALSE(fromBytes(photo)->isLoaded());
}

TEST(ImageTest, NamedImagesUnloadAndReload) {
    Image image(lang::String(dataPath("palette_trns.png").c_str()));
    ASSERT_TRUE(image.isLoaded());
    EXPECT_TRUE(image.hasAlpha());
    {
        lang::Ref<GraphicsI> g = image.getGraphics();
        // Spoils the first pixel, so that the reload can be told from pixels that were merely
        // kept.
        g->setPixel(0, 0, 0x12345678);
    }
    image.unload();
    EXPECT_FALSE(image.isLoaded());
    EXPECT_FALSE(image.hasAlpha());
    // Unloading drops the pixels and the alpha flag but keeps the size.
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getPixels(), nullptr);
    image.reload();
    ASSERT_TRUE(image.isLoaded());
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.getPixels()[0], 0xFFFF0000u);  // loaded afresh

    Image missing(lang::String(dataPath("no-such-file.png").c_str()));
    EXPECT_FALSE(missing.isLoaded());
    Image resource(lang::String("+grey.png"));  // no archive opener installed
    EXPECT_FALSE(resource.isLoaded());
    Image blank(2, 2, true);
    blank.unload();
    // A blank image has no name to load from, so it stays empty.
    blank.reload();
    EXPECT_FALSE(blank.isLoaded());
}

TEST(ImageTest, StreamIsReadIntoADoublingBuffer) {
    OpenerGuard restore;
    Bytes file = readFixture("noise.png");
    // The file must exceed 4096 bytes, or the third read would not be offered a doubled buffer.
    ASSERT_GT(file.size(), 4096u);
    std::vector<int> rooms;
    lang::String opened;
    Image::setOpener([&](const lang::String& name) -> Image::Reader {
        opened = name;
        // Held by shared pointer, so copies of the reader go on from one common position.
        auto position = std::make_shared<size_t>(0);
        return [&, position](unsigned char* buffer, int room) {
            rooms.push_back(room);
            // Hands over at most 2048 bytes even when offered more, and 0 once the file is used
            // up.
            size_t n = std::min({static_cast<size_t>(room), static_cast<size_t>(2048), file.size() - *position});
            std::copy_n(file.begin() + static_cast<long>(*position), n, buffer);
            *position += n;
            return static_cast<int>(n);
        };
    });
    Image image(lang::String("+noise.png"));
    // The opener gets the name whole, plus sign included.
    EXPECT_TRUE(opened.equals("+noise.png"));
    ASSERT_TRUE(image.isLoaded());
    EXPECT_EQ(image.getWidth(), 48);
    // 2048 first, then the room left after each doubling.
    ASSERT_GE(rooms.size(), 3u);
    EXPECT_EQ(rooms[0], 2048);
    EXPECT_EQ(rooms[1], 2048);
    // Two reads fill 4096 bytes, the buffer grows to 8192, and 4096 are free.
    EXPECT_EQ(rooms[2], 4096);
}

TEST(ImageTest, StreamFailuresLeaveAnEmptyImage) {
    OpenerGuard restore;
    Image::setOpener([](const lang::String&) -> Image::Reader { throw new lang::Exception("Error Opening x"); });
    EXPECT_FALSE(Image(lang::String("x")).isLoaded());

    Bytes file = readFixture("grey.png");
    Image::setOpener([&](const lang::String&) -> Image::Reader {
        auto calls = std::make_shared<int>(0);
        return [&, calls](unsigned char* buffer, int) -> int {
            // The first call has already delivered the complete file, yet an error on a later read
            // still discards it.
            if ((*calls)++ > 0) throw new lang::Exception("File error");
            std::copy(file.begin(), file.end(), buffer);
            return static_cast<int>(file.size());
        };
    });
    EXPECT_FALSE(Image(lang::String("y")).isLoaded());
    // An opener may also return an empty reader, which counts as a failure to open.
    Image::setOpener([](const lang::String&) { return Image::Reader(); });
    EXPECT_FALSE(Image(lang::String("z")).isLoaded());
}

TEST(PngEncoderTest, WrittenFilesDecodeToTheSamePixels) {
    auto surface = platform::Surface::create(3, 2);
    // Includes colours under zero and low alpha, which would be lost if the encoder or the decoder
    // multiplied colour by alpha.
    const uint32_t pixels[6] = {0xFF102030, 0x80405060, 0x00FFFFFF, 0xFFFFFFFF, 0x01020304, 0xFE000000};
    std::copy(pixels, pixels + 6, surface->pixels());
    std::string dir = std::string(SPRONGLE_BUILD_DIR) + "/tests/graphics";
    std::string error;
    for (bool withAlpha : {true, false}) {
        std::string path = dir + (withAlpha ? "/written-rgba.png" : "/written-rgb.png");
        ASSERT_TRUE(platform::PngEncoder::write(*surface, path, withAlpha, error)) << error;
        Image image(lang::String(path.c_str()));
        ASSERT_TRUE(image.isLoaded());
        EXPECT_EQ(image.hasAlpha(), withAlpha);
        // 0x80405060 returns unchanged from the file with alpha and as 0xFF405060 from the one
        // without.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(image.getPixels()[i], withAlpha ? pixels[i] : (pixels[i] | 0xFF000000u)) << i;
    }
    EXPECT_FALSE(platform::PngEncoder::write(*surface, dir + "/no-such-dir/x.png", true, error));
    // The message must name the path that could not be written.
    EXPECT_NE(error.find("no-such-dir/x.png"), std::string::npos) << error;
}
