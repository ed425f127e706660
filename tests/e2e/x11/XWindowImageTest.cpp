// Under a real X server: the window's picture in shared memory reaches the screen,
// and the window thread waits for the display only when it cannot know that the
// display has taken the last picture, which is what keeps the memory from being
// written while the server may still read it, without a round trip every frame.

#include "platform/ActivityCounts.h"
#include "platform/XWindowImage.h"

#include "support/XDisplay.h"

// Before Xlib's headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <vector>

using platform::ActivityCounts;
using platform::XWindowImage;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class XWindowImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("sprongle-ximage-test", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        display = info.info.x11.display;
        xid = info.info.x11.window;
    }
    void TearDown() override
    {
        image.reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void fill(SDL_Surface* s, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    }

    SDL_Window* window = nullptr;
    Display* display = nullptr;
    unsigned long xid = 0;
    std::unique_ptr<XWindowImage> image;
};

} // namespace

TEST_F(XWindowImageTest, ThePictureIsWaitedForOnlyWhenTheDisplayMayStillReadIt)
{
    image = XWindowImage::open(window);
#ifndef SPRONGLE_TEST_XSHM
    if (!image)
        GTEST_SKIP() << "built without Xlib's shared-memory extension";
#endif
    ASSERT_NE(image, nullptr) << "Xvfb shares memory with a local client";
    SDL_Surface* s = image->surface(kWidth, kHeight);
    ASSERT_NE(s, nullptr);
    fill(s, 255, 0, 0);
    const SDL_Rect all{0, 0, kWidth, kHeight};
    image->send(&all, 1);

    // Nothing has come back from the display since: drawing again must wait for it.
    const std::uint64_t before = ActivityCounts::presentWaits();
    s = image->surface(kWidth, kHeight);
    EXPECT_EQ(ActivityCounts::presentWaits(), before + 1);
    fill(s, 0, 0, 255);
    const SDL_Rect half{0, 0, kWidth / 2, kHeight};
    image->send(&half, 1);

    // Any answer read after the send shows the display has taken it (in play, the
    // next frame's wake-up event): no wait.
    XSync(display, False);
    s = image->surface(kWidth, kHeight);
    EXPECT_EQ(ActivityCounts::presentWaits(), before + 1);

    // The left half went again in blue, the right half is the red sent before.
    support::XDisplay screen;
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    ASSERT_TRUE(screen.picture(xid, w, h, rgb));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += rgb[std::size_t(y * w + x)] != (x < kWidth / 2 ? 0x0000FFu : 0xFF0000u);
    EXPECT_EQ(wrong, 0);
}
