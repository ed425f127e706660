/*
 * Checks the loading screen of MyFrame without opening a window: first the pulse of the loading
 * sign as a plain function of the tick, then the painted result. Screen puts solid-coloured
 * pictures into the frame's members, and single pixels read after update() show what was drawn
 * where.
 */
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "window/MyFrame.h"

#include <gtest/gtest.h>

TEST(LoadingScreenTest, TheLoadingSignPulsesOverTwelveTicks)
{
    struct Case {
        int ticks;
        int opacity;
    };
    // The values fit 128 * |sin(pi * ticks / 12)|, cut to a whole number and capped at 127: tick 3
    // gives 90.5 and so 90. Ticks 2 and 10 are both 64 on paper; rounding in the sine can leave
    // tick 2 just below, hence 63.
    const Case cases[] = {{0, 0}, {12, 0}, {24, 0}, {6, 127}, {18, 127}, {2, 63}, {10, 64}, {3, 90}, {13, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(MyFrame::loadingOpacity(c.ticks), c.opacity) << "tick " << c.ticks;
}

namespace {

lang::Ref<Image> filled(int w, int h, std::uint32_t argb, bool alpha)
{
    auto image = lang::make<Image>(w, h, true);
    for (int i = 0; i < w * h; ++i)
        image->getPixels()[i] = argb;
    image->setAlpha(alpha);
    return image;
}

// The main frame's loading screen with pictures of the test's choosing,
// painted without a window.
class Screen : public MyFrame {
public:
    Screen() : MyFrame(nullptr)
    {
        offscreen = lang::make<Image>(640, 480, true);
        splashY = (480 - 50) / 2;
    }
    void set(lang::Ref<Image> s, lang::Ref<Image> sign, lang::Ref<Image> l, int t)
    {
        splash = s;
        loadingImage = sign;
        logo = l;
        ticks = t;
    }
    std::uint32_t paintAndRead(int x, int y)
    {
        auto target = lang::make<Image>(640, 480, true);
        update(target->getGraphics().get());
        return target->getPixels()[y * 640 + x] & 0xFFFFFF;
    }
};

} // namespace

TEST(LoadingScreenTest, SplashSignAndLogoGoWhereTheyBelong)
{
    auto screen = lang::make<Screen>();
    // A half-transparent sign shows the pulse; the logo has transparency too and must not pulse with it.
    screen->set(filled(100, 50, 0xFFFF0000u, false), filled(10, 10, 0x80FFFFFFu, true),
                filled(20, 10, 0xFF0000FFu, true), 6);
    EXPECT_EQ(screen->paintAndRead(0, 0), 0x50504Cu) << "background";
    // A 100 by 50 splash starts at x = (640 - 100) / 2 = 270 and y = (480 - 50) / 2 = 215, so its
    // last pixel is 369, 264.
    EXPECT_EQ(screen->paintAndRead(270, 215), 0xFF0000u) << "splash, centred";
    EXPECT_EQ(screen->paintAndRead(369, 264), 0xFF0000u) << "splash's far corner";
    EXPECT_EQ(screen->paintAndRead(310, 35), 0x0000FFu) << "logo, centred at the top, at full strength";
    std::uint32_t sign = screen->paintAndRead(198, 276);
    EXPECT_GT(sign & 0xFF, 0x4Cu) << "the sign lightens the background at its brightest";
    EXPECT_LT(sign & 0xFF, 0xFFu);

    // The same screen is painted again, so the old splash's place must come back as background.
    screen->set(nullptr, filled(10, 10, 0x80FFFFFFu, true), nullptr, 0);
    EXPECT_EQ(screen->paintAndRead(198, 276), 0x50504Cu) << "at tick 0 the sign is invisible";
    EXPECT_EQ(screen->paintAndRead(270, 215), 0x50504Cu) << "no splash: only the background";
}
