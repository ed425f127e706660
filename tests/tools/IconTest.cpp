#include "BuiltContent.h"

#include "graphics/Image.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

lang::Ref<Image> decode(const Bytes& bytes)
{
    return lang::make<Image>(bytes.data(), int(bytes.size()));
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::filesystem::path kIcons = std::filesystem::path(BuiltContent::packDir()) / "icons";

std::string readText(const std::filesystem::path& path)
{
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::uint32_t alphaAt(const Image& image, int x, int y)
{
    return image.getPixels()[y * image.getWidth() + x] >> 24;
}

// The icon theme's pictures: square, of their size, a round shape on a clear ground,
// with a rim dark enough to stand out on a light panel even at 16 pixels.
TEST(DesktopIcons, EverySizeIsARoundPictureOnAClearGround)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const auto path = std::filesystem::path(BuiltContent::packDir()) / "icons" /
                          ("sprongle-" + std::to_string(size) + ".png");
        lang::Ref<Image> icon = decode(readFile(path));
        ASSERT_TRUE(icon->isLoaded()) << path;
        ASSERT_EQ(icon->getWidth(), size);
        ASSERT_EQ(icon->getHeight(), size);
        EXPECT_EQ(alphaAt(*icon, 0, 0), 0u) << size;
        EXPECT_EQ(alphaAt(*icon, size - 1, 0), 0u) << size;
        int opaque = 0;
        for (int i = 0; i < size * size; ++i) opaque += (icon->getPixels()[i] >> 24) == 0xFF;
        // Round things fill between a third and nine tenths of their square.
        EXPECT_GT(opaque, size * size / 3) << size;
        EXPECT_LT(opaque, size * size * 9 / 10) << size;
    }
    lang::Ref<Image> small = decode(readFile(std::filesystem::path(BuiltContent::packDir()) / "icons/sprongle-16.png"));
    // Crisp: the rim's pixels are whole, not smeared over two.
    int darkRim = 0;
    for (int x = 0; x < 16; ++x) {
        std::uint32_t p = small->getPixels()[8 * 16 + x];
        int brightness = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
        darkRim += (p >> 24) > 0xC0 && brightness < 150;
    }
    EXPECT_GE(darkRim, 2) << "no dark rim across the middle row of the 16-pixel icon";
}

// The pictures the program asks for by name: its window icon, the largest icon again,
// and the keyboard's cursor, which must leave the ball under it to be seen.
TEST(DesktopIcons, TheProgramsOwnPicturesAreInTheArchive)
{
    const auto& entries = BuiltContent::get().entries;
    ASSERT_TRUE(entries.count("icon.png"));
    ASSERT_TRUE(entries.count("cursor.png"));
    EXPECT_TRUE(entries.at("icon.png") ==
                readFile(std::filesystem::path(BuiltContent::packDir()) / "icons/sprongle-256.png"));

    lang::Ref<Image> cursor = decode(entries.at("cursor.png"));
    ASSERT_TRUE(cursor->isLoaded());
    lang::Ref<Image> marker = decode(entries.at("marker.png"));
    ASSERT_TRUE(marker->isLoaded());
    // Placed like the selection marker, so it has the size of one of its frames.
    EXPECT_EQ(cursor->getWidth(), marker->getWidth());
    EXPECT_EQ(cursor->getHeight(), marker->getHeight() / 6);
    EXPECT_EQ(alphaAt(*cursor, cursor->getWidth() / 2, cursor->getHeight() / 2), 0u);
    EXPECT_GT(alphaAt(*cursor, 5, 5), 0xC0u) << "a corner of the frame";
}

// The scalable icon is the same drawing as the bitmaps, kept as shapes: drawn at the
// largest size by a desktop's SVG renderer it must look like that size's PNG, and it
// must hold no bitmap (which cairo falls back to for what SVG cannot say).
TEST(DesktopIcons, TheScalableIconIsTheLargestBitmapsDrawingAsShapes)
{
    const std::string svg = readText(kIcons / "sprongle.svg");
    ASSERT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed";
    const auto drawn = kIcons / "sprongle-svg-drawn.png";
    const std::string command = "rsvg-convert -w 256 -h 256 -o '" + drawn.string() + "' '" +
                                (kIcons / "sprongle.svg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    lang::Ref<Image> fromSvg = decode(readFile(drawn));
    lang::Ref<Image> bitmap = decode(readFile(kIcons / "sprongle-256.png"));
    ASSERT_TRUE(fromSvg->isLoaded() && bitmap->isLoaded());
    ASSERT_EQ(fromSvg->getWidth(), 256);
    ASSERT_EQ(fromSvg->getHeight(), 256);
    // Channels weighted by coverage, so that the colour of clear pixels does not count.
    double difference = 0;
    for (int i = 0; i < 256 * 256; ++i) {
        const std::uint32_t a = fromSvg->getPixels()[i], b = bitmap->getPixels()[i];
        for (int shift : {0, 8, 16}) {
            const double ca = ((a >> shift) & 0xFF) * (a >> 24) / 255.0, cb = ((b >> shift) & 0xFF) * (b >> 24) / 255.0;
            difference += std::abs(ca - cb);
        }
        difference += std::abs(int(a >> 24) - int(b >> 24));
    }
    EXPECT_LT(difference / (256 * 256 * 4), 1.0) << "the SVG icon looks unlike the 256-pixel PNG";
}

// A symbolic icon is one colour that the desktop replaces with its text colour: flat
// fills of that colour only, no gradients, no strokes of another, on the usual 16 units.
TEST(DesktopIcons, TheSymbolicIconIsFlatShapesOfOneColour)
{
    const std::string svg = readText(kIcons / "sprongle-symbolic.svg");
    EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos) << svg.substr(0, 300);
    for (const char* forbidden : {"<image", "Gradient", "stroke:rgb"})
        EXPECT_EQ(svg.find(forbidden), std::string::npos) << forbidden;
    std::set<std::string> colours;
    const std::regex fill("fill:(rgb\\([^)]*\\))");
    for (std::sregex_iterator it(svg.begin(), svg.end(), fill), end; it != end; ++it)
        colours.insert((*it)[1]);
    EXPECT_EQ(colours.size(), 1u) << svg;
    EXPECT_NE(svg.find("<path"), std::string::npos) << "nothing is drawn";
}

} // namespace
