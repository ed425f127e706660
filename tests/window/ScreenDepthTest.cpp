// A screen's pixel layout, as SDL and the X server give it, to the bits per pixel
// the game counts and whether it may show its window there.

#include "platform/SdlVideo.h"
#include "window/Frame.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(ScreenDepthTest, BitsPerPixelAndWhetherAWindowIsAllowed)
{
    struct Case {
        const char* screen;
        std::uint32_t format; // SDL's, for the desktop
        int xBits;            // the X server's bits per pixel for the screen's depth; 0: not asked
        int bits;
        bool window;
    };
    const Case cases[] = {
        {"depth 16", SDL_PIXELFORMAT_RGB565, 0, 16, true},
        {"depth 24, packed", SDL_PIXELFORMAT_RGB24, 0, 24, true},
        // 24 colour bits kept in 32, as nearly every desktop keeps them.
        {"depth 24", SDL_PIXELFORMAT_RGB888, 0, 32, true},
        {"depth 32", SDL_PIXELFORMAT_ARGB8888, 0, 32, true},
        {"30 bits SDL knows", SDL_PIXELFORMAT_ARGB2101010, 0, 32, true},
        // SDL has no name for an X screen of depth 30; the server keeps it in 32 bits.
        {"depth 30 on X", SDL_PIXELFORMAT_UNKNOWN, 32, 32, true},
        {"unknown, nobody to ask", SDL_PIXELFORMAT_UNKNOWN, 0, 32, true},
        {"8-bit palette", SDL_PIXELFORMAT_INDEX8, 0, 8, false},
        {"unknown on an X screen of 8 bits", SDL_PIXELFORMAT_UNKNOWN, 8, 8, false},
    };
    for (const Case& c : cases) {
        const int bits = platform::SdlVideo::bitsPerPixel(c.format, c.xBits);
        EXPECT_EQ(bits, c.bits) << c.screen;
        EXPECT_EQ(Frame::windowedScreen(bits), c.window) << c.screen;
    }
}
