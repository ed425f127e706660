// The two ways a window's picture reaches the display, on SDL's offscreen
// driver: what is sent, and (for the window surface) what the window then holds.

#include "platform/SdlPresenter.h"
#include "platform/WindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::PresentPath;
using platform::SdlPresenter;
using platform::Surface;
using platform::SurfaceRect;
using platform::WindowSystem;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class PresenterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        WindowSystem::Options options;
        options.headless = true;
        ASSERT_TRUE(WindowSystem::start(options, error)) << error;
        buffer = Surface::create(kWidth, kHeight);
        buffer->setTrackDamage(true);
        paint({0, 0, kWidth, kHeight}, 0xFF204060);
    }
    void TearDown() override
    {
        presenter.reset();
        WindowSystem::stop();
    }

    void open(int scale, PresentPath path)
    {
        presenter = std::make_unique<SdlPresenter>(0, 0, kWidth, kHeight, scale, false, path);
        ASSERT_TRUE(presenter->ok()) << presenter->error();
    }

    // Writes a colour over an area as a drawing call does, damage and all.
    void paint(const SurfaceRect& r, std::uint32_t colour)
    {
        std::lock_guard<std::mutex> hold(buffer->mutex());
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x)
                buffer->row(y)[x] = colour;
        buffer->addDamage(r);
    }

    // The window surface's pixel at a window position (surface path only).
    std::uint32_t shown(int x, int y)
    {
        SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(presenter->sdlId()));
        const auto* row = reinterpret_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }

    std::shared_ptr<Surface> buffer;
    std::unique_ptr<SdlPresenter> presenter;
};

class SdlPresenterTest : public PresenterFixture, public ::testing::WithParamInterface<PresentPath> {};

} // namespace

TEST_P(SdlPresenterTest, OnlyPixelsThatChangedAreSent)
{
    open(2, GetParam());
    EXPECT_TRUE(presenter->present(*buffer, true)) << "a new window is drawn whole";
    EXPECT_FALSE(presenter->present(*buffer, false)) << "nothing changed: nothing is sent";
    paint({0, 0, kWidth, kHeight}, 0xFF204060);
    EXPECT_FALSE(presenter->present(*buffer, false)) << "painted again with the same pixels";
    paint({10, 10, 1, 1}, 0xFFFFFFFF);
    EXPECT_TRUE(presenter->present(*buffer, false)) << "one pixel changed";
    EXPECT_FALSE(presenter->present(*buffer, false));
    EXPECT_TRUE(presenter->present(*buffer, true)) << "exposed: drawn whole although nothing changed";
}

TEST_P(SdlPresenterTest, DiscardedChangesReachTheScreenWithTheNextWholePicture)
{
    open(1, GetParam());
    ASSERT_TRUE(presenter->present(*buffer, true));
    paint({5, 5, 4, 4}, 0xFFFF0000);
    presenter->discard(*buffer);
    EXPECT_FALSE(presenter->present(*buffer, false)) << "what was let go is not sent";
    EXPECT_TRUE(presenter->present(*buffer, true));
    if (GetParam() == PresentPath::Surface) {
        EXPECT_EQ(shown(6, 6), 0xFF0000u);
    }
}

// Whole factors, a window with bars and one smaller than the buffer: each
// window pixel shows the buffer pixel a click there maps to, the bars stay
// black, and a change sent on its own lands where the rest of the picture is.
TEST_F(PresenterFixture, TheWindowSurfaceShowsEachPixelWhereAClickMapsIt)
{
    struct Case {
        int scale;
        int width;
        int height;
    };
    for (Case c : {Case{1, kWidth, kHeight}, Case{3, kWidth * 3, kHeight * 3}, Case{2, 150, 60}, Case{1, 40, 40}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        open(c.scale, PresentPath::Surface);
        SDL_SetWindowSize(SDL_GetWindowFromID(presenter->sdlId()), c.width, c.height);
        presenter->resized();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                paint({x, y, 1, 1}, 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5) << 8 | 0x80);
        ASSERT_TRUE(presenter->present(*buffer, true));
        paint({20, 30, 7, 3}, 0xFFFFFF00);
        ASSERT_TRUE(presenter->present(*buffer, false));
        SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(presenter->sdlId()));
        int wrong = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                int cx = 0, cy = 0;
                presenter->toClient(x, y, cx, cy);
                bool inside = cx >= 0 && cy >= 0 && cx < kWidth && cy < kHeight;
                std::uint32_t want = inside ? buffer->row(cy)[cx] & 0xFFFFFF : 0;
                if (shown(x, y) != want && ++wrong < 5)
                    ADD_FAILURE() << "window (" << x << ", " << y << "): " << std::hex << shown(x, y) << ", want "
                                  << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Filling a window of another shape: a change sent on its own, with the pixels
// the filter reaches around it, leaves the window as a whole repaint would (no
// seam), the inside of a plain area keeps its colour exactly, and the bars stay black.
TEST_F(PresenterFixture, FillSendsChangesWithoutSeams)
{
    open(1, PresentPath::Surface);
    presenter->setScaleMode(platform::ScaleMode::Fill);
    SDL_Window* window = SDL_GetWindowFromID(presenter->sdlId());
    SDL_SetWindowSize(window, 150, 100); // 133 x 100 at (8, 0): twice, then smoothly
    presenter->resized();
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8)
            paint({x, y, 8, 8}, 0xFF000000u | std::uint32_t(x * 3) << 16 | std::uint32_t(y * 5) << 8 | 0x40);
    ASSERT_TRUE(presenter->present(*buffer, true));
    paint({17, 9, 5, 3}, 0xFFFFFFFF);
    paint({40, 30, 1, 1}, 0xFF00FF00);
    ASSERT_TRUE(presenter->present(*buffer, false));
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_EQ(s->w, 150);
    std::vector<std::uint32_t> partial;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            partial.push_back(shown(x, y));
    ASSERT_TRUE(presenter->present(*buffer, true));
    int seams = 0, wrong = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            std::uint32_t whole = shown(x, y);
            if (partial[std::size_t(y * s->w + x)] != whole && ++seams < 5)
                ADD_FAILURE() << "window (" << x << ", " << y << "): sent alone " << std::hex
                              << partial[std::size_t(y * s->w + x)] << ", whole " << whole;
            int cx = 0, cy = 0;
            presenter->toClient(x, y, cx, cy);
            bool inside = cx >= 0 && cy >= 0 && cx < kWidth && cy < kHeight;
            if (!inside) {
                wrong += whole != 0;
                continue;
            }
            // Well inside one 8 x 8 block (and away from the two changes): its own colour.
            bool nearChange =
                (cx >= 16 && cx < 23 && cy >= 8 && cy < 13) || (cx >= 39 && cx <= 41 && cy >= 29 && cy <= 31);
            bool plain = cx % 8 >= 2 && cx % 8 <= 5 && cy % 8 >= 2 && cy % 8 <= 5 && !nearChange;
            if (plain && whole != (buffer->row(cy)[cx] & 0xFFFFFF) && ++wrong < 5)
                ADD_FAILURE() << "window (" << x << ", " << y << ") inside a block: " << std::hex << whole;
        }
    }
    EXPECT_EQ(seams, 0);
    EXPECT_EQ(wrong, 0);
}

// Filling by a factor between whole ones must not blur: along a row of a
// checker of single pixels each window pixel is all one buffer pixel or a blend
// of the two that meet there, at most one window pixel blends per meeting, and
// every buffer pixel keeps its width (its share of the row is the factor).
// A plain bilinear stretch at 1.6 times blends nearly every window pixel.
TEST_P(SdlPresenterTest, FillBlursOnlyWhereTwoPixelsMeet)
{
    constexpr int kDark = 0x10, kLight = 0xF0;
    struct Case {
        int width;
        int height;
    };
    for (Case c : {Case{kWidth * 8 / 5, kHeight * 8 / 5}, Case{kWidth * 9 / 4, kHeight * 9 / 4},
                   Case{kWidth * 3 / 2 + 7, kHeight * 3 / 2}, Case{kWidth + 3, kHeight + 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        open(1, GetParam());
        presenter->setScaleMode(platform::ScaleMode::Fill);
        SDL_Window* window = SDL_GetWindowFromID(presenter->sdlId());
        SDL_SetWindowSize(window, c.width, c.height);
        presenter->resized();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                paint({x, y, 1, 1}, 0xFF000000u | std::uint32_t((x % 2 ? kLight : kDark) * 0x010101));
        ASSERT_TRUE(presenter->present(*buffer, true));
        SDL_Surface* s = SDL_GetWindowSurface(window);
        // The picture's columns, from the middle row.
        int left = -1, right = -1;
        const int y = s->h / 2;
        for (int x = 0; x < s->w; ++x) {
            int cx = 0, cy = 0;
            presenter->toClient(x, y, cx, cy);
            if (cx >= 0 && cx < kWidth) {
                if (left < 0)
                    left = x;
                right = x + 1;
            }
        }
        ASSERT_GE(left, 0);
        const double factor = double(right - left) / kWidth;
        // Light's share of each window pixel, summed: each light buffer pixel
        // is followed by a dark one, so pair by pair the shares add up to the factor.
        int blends = 0;
        double light = 0;
        for (int x = left; x < right; ++x) {
            const int grey = int(shown(x, y) & 0xFF);
            ASSERT_GE(grey, kDark) << "window x " << x << " takes in more than two pixels";
            ASSERT_LE(grey, kLight) << "window x " << x << " takes in more than two pixels";
            blends += grey != kDark && grey != kLight;
            light += double(grey - kDark) / (kLight - kDark);
        }
        EXPECT_LE(blends, kWidth - 1) << "more blended window pixels than meetings of two pixels";
        EXPECT_NEAR(light, factor * kWidth / 2, 0.5) << "light pixels take more or less than their width";
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SdlPresenterTest, ::testing::Values(PresentPath::Renderer, PresentPath::Surface),
                         [](const auto& info) { return info.param == PresentPath::Renderer ? "Renderer" : "Surface"; });
