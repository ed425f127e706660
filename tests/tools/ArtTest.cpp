#include "BuiltContent.h"

#include "ContentBuilder.h"
#include "Draw.h"
#include "Raster.h"
#include "Layout.h"
#include "PackWriter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A PNG of the archive decoded to premultiplied pixels, for comparing frames.
class Picture {
public:
    explicit Picture(const Bytes& png)
    {
        struct Reader {
            const Bytes* bytes;
            std::size_t at;
        } reader{&png, 0};
        surface_ = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* r = static_cast<Reader*>(closure);
                if (r->at + length > r->bytes->size())
                    return CAIRO_STATUS_READ_ERROR;
                std::memcpy(data, r->bytes->data() + r->at, length);
                r->at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader);
    }
    ~Picture() { cairo_surface_destroy(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    // How many pixels of frame a and frame b (w x h cells, `columns` to a row) differ clearly.
    int differingPixels(int columns, int w, int h, int a, int b) const
    {
        const auto* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto px = [&](int f) {
                    const int fx = (f % columns) * w + x, fy = (f / columns) * h + y;
                    return reinterpret_cast<const std::uint32_t*>(data + fy * stride)[fx];
                };
                const std::uint32_t p = px(a), q = px(b);
                int d = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    d += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255));
                count += d > 48;
            }
        return count;
    }

    // How many opaque pixels of frame `f` (frames of height h, stacked) are near `rgb`.
    int pixelsNear(std::uint32_t rgb, int h, int f) const
    {
        const auto* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        int count = 0;
        for (int y = f * h; y < (f + 1) * h; ++y)
            for (int x = 0; x < width(); ++x) {
                const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                int d = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    d += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((rgb >> shift) & 255));
                count += (p >> 24) > 200 && d < 60;
            }
        return count;
    }

private:
    cairo_surface_t* surface_;
};

const Bytes& listedImage(int index)
{
    const BuiltContent& c = BuiltContent::get();
    return c.entries.at(ContentBuilder::entryName(c.lists.imageNames.at(static_cast<std::size_t>(index))));
}

TEST(BallArt, EveryKindVisiblyRollsThroughItsFiveFrames)
{
    const Picture balls(listedImage(PlayLayout::kBallsImage));
    const int cell = balls.width() / 5;
    ASSERT_EQ(balls.height(), cell * 11);
    for (int kind = 0; kind < 10; ++kind)
        for (int f = 0; f < 5; ++f) {
            const int a = kind * 5 + f, b = kind * 5 + (f + 1) % 5;
            EXPECT_GT(balls.differingPixels(5, cell, cell, a, b), cell * cell / 40)
                << "kind " << kind << ": frames " << f << " and " << (f + 1) % 5 << " look alike";
        }
}

TEST(BallArt, KindsDifferFromEachOtherAndTheBlinkShows)
{
    const Picture balls(listedImage(PlayLayout::kBallsImage));
    const int cell = balls.width() / 5;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < a; ++b)
            EXPECT_GT(balls.differingPixels(5, cell, cell, 5 * a, 5 * b), cell * cell / 4)
                << "kinds " << a << " and " << b;
    // Frames 50 to 54 blink kind 9: the shut eye must not look like the open one.
    EXPECT_GT(balls.differingPixels(5, cell, cell, 45, 51), cell * cell / 40);
}

// Every 2-frame button of the play screen and the panels: the frame under the pointer
// must stand out from the normal one.
TEST(ButtonArt, HighlightedFramesStandOut)
{
    const BuiltContent& c = BuiltContent::get();
    const Layout layout(c.lists.params);
    std::vector<int> buttons = {PlayLayout::kAutoMoveImage, PlayLayout::kOptionsButtonImage,
                                PlayLayout::kInstructionsButtonImage, PlayLayout::kMenuButtonImage};
    for (int i : {PlayLayout::kQuitImage, PlayLayout::kReturnImage, PlayLayout::kEndGameImage, PlayLayout::kWebLinkImage,
                  PlayLayout::kClearScoresImage})
        buttons.push_back(layout.menuImage(i));
    for (int i : {PlayLayout::kOptionsCloseImage, PlayLayout::kOptionsScoresImage})
        buttons.push_back(layout.optionsImage(i));
    for (int index : buttons) {
        const Picture strip(listedImage(index));
        ASSERT_EQ(strip.height() % 2, 0) << index;
        const int w = strip.width(), h = strip.height() / 2;
        EXPECT_GT(strip.differingPixels(1, w, h, 0, 1), w * h / 8) << "image " << index;
    }
    const Picture game(listedImage(PlayLayout::kGameButtonsImage));
    const int h = game.height() / 6;
    for (int pair = 0; pair < 3; ++pair)
        EXPECT_GT(game.differingPixels(1, game.width(), h, 2 * pair, 2 * pair + 1), game.width() * h / 8);
}

// The chosen difficulty (the second frame of its button) must not look like the focus
// ring, which is drawn in gold around whatever has the keyboard: in every language's
// pictures, the chosen frame carries next to none of that gold, while the ring itself
// is made of it.
TEST(ButtonArt, TheChosenDifficultyIsNotGoldLikeTheFocusRing)
{
    const std::uint32_t gold = 0xF2B940;
    const Picture ring(BuiltContent::get().entries.at("focus-choice.png"));
    EXPECT_GT(ring.pixelsNear(gold, ring.height(), 0), ring.width()) << "the focus ring is no longer gold";
    // The build's own packs only: other tests install copies below the build folder,
    // stale ones or ones still being written.
    std::vector<std::filesystem::path> packPaths{std::filesystem::path(BuiltContent::packDir()) / "difficulty.bin"};
    for (const auto& language : std::filesystem::directory_iterator(std::filesystem::path(BuiltContent::packDir()) / "lang"))
        if (std::filesystem::exists(language.path() / "difficulty.bin"))
            packPaths.push_back(language.path() / "difficulty.bin");
    int packs = 0;
    for (const std::filesystem::path& found : packPaths) {
        ++packs;
        std::ifstream in(found, std::ios::binary);
        const Bytes pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const Bytes& png : PackWriter::read(pack)) {
            const Picture button(png);
            ASSERT_EQ(button.height() % 2, 0) << found;
            const int h = button.height() / 2;
            EXPECT_LT(button.pixelsNear(gold, h, 1), button.width() / 4) << found << ": the chosen frame";
            EXPECT_GT(button.differingPixels(1, button.width(), h, 0, 1), button.width() * h / 4)
                << found << ": chosen and not chosen look alike";
        }
    }
    EXPECT_GT(packs, 1) << "the languages' difficulty buttons are missing";
}

// Lines read together get one size: the one the widest needs, whichever line it is;
// lines that all fit keep the full size.
TEST(Draw, LinesReadTogetherShrinkTogether)
{
    Raster scratch(1, 1);
    cairo_t* cr = scratch.cr();
    const Draw::Font font{13, false, false};
    const std::string shortLine = "Sound", longLine = "Stops the clock and hides the board. Any key plays on.";
    const double room = Draw::textWidth(cr, longLine, font) * 0.9;
    const double needed = Draw::fitted(cr, longLine, font, room, "a test").size;
    ASSERT_LT(needed, font.size);
    for (const std::vector<std::string>& lines : {std::vector<std::string>{shortLine, longLine},
                                                  std::vector<std::string>{longLine, shortLine}})
        EXPECT_EQ(Draw::fittedTogether(cr, lines, font, room, "a test").size, needed);
    EXPECT_EQ(Draw::fittedTogether(cr, {shortLine, "Options"}, font, room, "a test").size, font.size);
}

} // namespace
