// Runs under a real X server (xvfb-run): the window the player sees.

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/WindowSystem.h"
#include "runtime/String.h"
#include "window/Event.h"
#include "window/Frame.h"

#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/XDisplay.h"

#include "ShownWindow.h"
#include "XPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

using platform::WindowSystem;

namespace {

constexpr int kScale = 2;
constexpr const char* kTitle = "sprongle-xwindow-test";

// Blocks of 80 x 80 in colours that tell every block apart.
std::uint32_t blockColour(int x, int y)
{
    int bx = x / 80, by = y / 80;
    // With x below 640 and y below 480, bx is 0 to 7 and by 0 to 5, so each channel fits its byte:
    // red reaches 224, green 200, blue 192. Pixel (250, 170) is in block (3, 2) and gives
    // 0xFF605050.
    return 0xFF000000u | std::uint32_t(bx * 32) << 16 | std::uint32_t(by * 40) << 8 | std::uint32_t((bx + by) * 16);
}

class PatternFrame : public Frame {
public:
    void paint(Graphics* g) override
    {
        // 8 by 6 blocks of 80 fill the 640 x 480 client area, so no pixel is left unpainted.
        for (int by = 0; by < 6; ++by) {
            for (int bx = 0; bx < 8; ++bx) {
                Color c(blockColour(bx * 80, by * 80));
                g->setColor(&c);
                g->fillRect(bx * 80, by * 80, 80, 80);
            }
        }
    }
    bool mouseDown(Event* e, int x, int y) override
    {
        pressX = x;
        pressY = y;
        // The position is kept for whatever event arrives, but the count grows only for
        // MOUSE_DOWN.
        presses += e->id == Event::MOUSE_DOWN;
        return true;
    }
    int presses = 0;
    int pressX = -1;
    int pressY = -1;
};

class XWindowTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use xid and frame
    // unchecked.
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        WindowSystem::Options options;
        options.scale = kScale;
        frame = lang::make<PatternFrame>();
        ASSERT_EQ(window.show(frame, options, kTitle), "");
        xid = window.xid;
        // A few more rounds, so that the first picture is on the screen.
        auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        // The condition is only the clock: pumping, unlike a plain sleep, keeps messages handled
        // during those 300 ms.
        pumpUntil([&] { return std::chrono::steady_clock::now() > settle; }, 1000);
    }

    lang::Ref<PatternFrame> frame;
    // Declared after frame, so it is destroyed first, while the fixture's reference still holds
    // the frame.
    ShownWindow window;
    unsigned long xid = 0;
};

} // namespace

TEST_F(XWindowTest, TheWindowIsTheClientAreaTimesTheScale)
{
    EXPECT_EQ(window.info.width(), 640 * kScale) << window.info.report();
    EXPECT_EQ(window.info.height(), 480 * kScale) << window.info.report();
}

TEST_F(XWindowTest, AClickLandsOnTheClientPixelUnderThePointer)
{
    const int cx = 123, cy = 321;
    // Each client pixel covers 2 x 2 window pixels; the + 1 aims at the last of them. 123 becomes
    // 247, which must come back as 123, not round up to 124.
    ASSERT_TRUE(support::XDisplay().click(xid, cx * kScale + 1, cy * kScale + 1));
    EXPECT_TRUE(pumpUntil([&] { return frame->presses > 0; }, 10000));
    EXPECT_EQ(frame->presses, 1);
    EXPECT_EQ(frame->pressX, cx);
    EXPECT_EQ(frame->pressY, cy);
}

TEST_F(XWindowTest, AResizedWindowLetterboxesThePictureAndStillMapsClicks)
{
    // 1000 x 900 holds the picture once: 640 x 480 at (180, 210).
    ASSERT_TRUE(support::XDisplay().resize(xid, 1000, 900));
    ASSERT_TRUE(pumpUntil([&] { return support::XWindowInfo::ofWindow(xid).width() == 1000; }, 10000));
    auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // The server can report the new width before the window has handled its own resize message, so
    // the click waits a little longer.
    pumpUntil([&] { return std::chrono::steady_clock::now() > settle; }, 1000);
    // The picture is now at scale 1, so the offsets of the bars are added and kScale plays no
    // part.
    ASSERT_TRUE(support::XDisplay().click(xid, 180 + 123, 210 + 321));
    EXPECT_TRUE(pumpUntil([&] { return frame->presses > 0; }, 10000));
    EXPECT_EQ(frame->pressX, 123);
    EXPECT_EQ(frame->pressY, 321);
    // Outside the picture, in the bar on the left: a position left of the client area.
    ASSERT_TRUE(support::XDisplay().click(xid, 90, 210));
    // The count still holds the first click, so the second shows as more than 1.
    EXPECT_TRUE(pumpUntil([&] { return frame->presses > 1; }, 10000));
    // 90 - 180 = -90: positions in the bars are passed on, not clamped to 0.
    EXPECT_EQ(frame->pressX, -90);
    EXPECT_EQ(frame->pressY, 0);
}

TEST_F(XWindowTest, AScreenshotOfTheWindowShowsTheClientBuffer)
{
    // A folder of its own: another run of this test may be shooting its window at the same time.
    const support::FreshFolder folder("shot");
    const std::filesystem::path shot = folder / "window.png";
    const std::string command = "import -window " + std::to_string(xid) + " png24:" + shot.string();
    const support::Outcome grabbed = support::Command::run(command);
    ASSERT_TRUE(grabbed.exitedWith(0)) << command << ": " << grabbed;
    Image picture{lang::String(shot.c_str())};
    ASSERT_TRUE(picture.isLoaded());
    ASSERT_EQ(picture.getWidth(), 640 * kScale);
    ASSERT_EQ(picture.getHeight(), 480 * kScale);

    platform::SurfaceRect area;
    auto buffer = WindowSystem::clientBuffer(frame->getWindow(), area);
    int wrong = 0;
    // Steps of 7 are shorter than a block, so every block is sampled, at varying offsets inside
    // it.
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) {
            std::uint32_t want = buffer->row(y)[x] & 0xFFFFFF;
            // The buffer is in client pixels, the screenshot in window pixels: (7, 14) is compared
            // with column 14 of row 28.
            std::uint32_t got = picture.getPixels()[(y * kScale) * picture.getWidth() + x * kScale] & 0xFFFFFF;
            EXPECT_EQ(want, blockColour(x, y) & 0xFFFFFF) << "the buffer holds the pattern";
            // Only the first four mismatches are printed; the rest are just counted for the check
            // at the end.
            if (got != want && ++wrong < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): window " << std::hex << got << ", buffer " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}
