// Runs under a real X server with a window manager (openbox, started here when
// it is installed): what reaches the screen equals the client buffer, on both
// ways of presenting, after changes, resizes and a trip to full screen.

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/WindowSystem.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "window/Frame.h"

#include "support/ChildProcess.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/XDisplay.h"

#include "ShownWindow.h"
#include "XPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

using platform::PresentPath;
using platform::WindowSystem;

namespace {

const char* const kTitle = "sprongle-xpresent-test";

// Blocks of 40 x 40, each its own colour; `changed` gives one block another.
class BlockFrame : public Frame {
public:
    void paint(Graphics* g) override
    {
        // 16 columns of 40 by 12 rows of 40 cover the 640 x 480 client area exactly.
        for (int by = 0; by < 12; ++by) {
            for (int bx = 0; bx < 16; ++bx) {
                // Red reaches 240, green 220 and blue 209, so no channel runs over into the next.
                // The 1 added to blue keeps even block (0, 0) from being black, so a block can't
                // pass for a bar. Block (5, 7) comes out as 0xFF508C61.
                std::uint32_t c = 0xFF000000u | std::uint32_t(bx * 16) << 16 | std::uint32_t(by * 20) << 8 |
                                  std::uint32_t((bx + by) * 8 + 1);
                if (bx == 5 && by == 7 && changed)
                    c = 0xFFFFFFFF;
                Color colour(c);
                g->setColor(&colour);
                g->fillRect(bx * 40, by * 40, 40, 40);
            }
        }
    }
    // Read only while painting: a new value reaches the screen after the block is invalidated and
    // painted again.
    bool changed = false;
};

// Keeps the events pumped for 400 ms instead of sleeping, so that pending paints and presents can
// go through before the screen is read. The limit of 1000 is above that, so the clock ends the
// wait.
void settle()
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    pumpUntil([&] { return std::chrono::steady_clock::now() > end; }, 1000);
}

// Shows one window per test, presented the way the parameter says, and compares grabs of it with
// the client buffer.
class XPresentTest : public ::testing::TestWithParam<PresentPath> {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        if (support::Command::run("command -v openbox").exitedWith(0)) {
            support::Launch openbox;
            openbox.args = {"openbox"};
            openbox.capture = false;
            wm = std::make_unique<support::ChildProcess>(openbox);
            // The manager gets half a second to take the screen before the window is shown.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        WindowSystem::Options options;
        options.scale = 1;
        options.present = GetParam();
        frame = lang::make<BlockFrame>();
        ASSERT_EQ(window.show(frame, options, kTitle), "");
        xid = window.xid;
        settle();
    }

    // The X server can report the new width before the picture has been drawn at it, hence the
    // settling afterwards. Only the width is waited for; false means it never came.
    bool waitForWidth(long width)
    {
        bool reached = pumpUntil([&] { return support::XWindowInfo::ofWindow(xid).width() == width; }, 10000);
        settle();
        return reached;
    }

    // Grabs the window and compares it with the client buffer where the
    // picture sits (the largest whole factor, centred), and the bars with black.
    void expectScreenShowsBuffer(const std::string& when)
    {
        SCOPED_TRACE(when);
        lang::Ref<Image> picture = grab();
        ASSERT_TRUE(picture->isLoaded());
        const int w = picture->getWidth(), h = picture->getHeight();
        // At 1000 x 900 the factor is 1 and the picture starts at (180, 210); at 1280 x 960 it is
        // 2, from (0, 0). The factor never drops below 1.
        const int fit = std::max(1, std::min(w / 640, h / 480));
        const int ox = (w - 640 * fit) / 2, oy = (h - 480 * fit) / 2;
        auto at = [&](int x, int y) { return picture->getPixels()[y * w + x] & 0xFFFFFF; };
        platform::SurfaceRect area;
        auto buffer = WindowSystem::clientBuffer(frame->getWindow(), area);
        int wrong = 0;
        for (int y = 0; y < 480; y += 3) {
            for (int x = 0; x < 640; x += 3) {
                std::uint32_t want = buffer->row(y)[x] & 0xFFFFFF;
                // A client pixel covers a square of fit x fit screen pixels; its first and last
                // corners are compared. At factor 1 both are the same pixel, so a wrong one counts
                // twice.
                for (int corner : {0, fit - 1}) {
                    std::uint32_t got = at(ox + x * fit + corner, oy + y * fit + corner);
                    // The count rises only on a mismatch, and the first four are printed; the rest
                    // just add to the total.
                    if (got != want && ++wrong < 5)
                        ADD_FAILURE() << "client (" << x << ", " << y << "): screen " << std::hex << got
                                      << ", buffer " << want;
                }
            }
        }
        // The columns tried are the window's outermost and those touching the picture: 0, 179, 820
        // and 999 at 1000 wide. With no side bars they fall outside the window or inside the
        // picture, and are skipped.
        for (int y = 0; y < h; y += 5)
            for (int x : {0, ox - 1, ox + 640 * fit, w - 1})
                if (x >= 0 && x < w && (x < ox || x >= ox + 640 * fit) && at(x, y) != 0 && ++wrong < 5)
                    ADD_FAILURE() << "bar (" << x << ", " << y << ") is " << std::hex << at(x, y);
        EXPECT_EQ(wrong, 0);
    }

    // The window filled at 1000 x 900: the inside of every block shows its
    // colour exactly, the bars above and below are black.
    void expectFilledScreenShowsBuffer()
    {
        SCOPED_TRACE("filled");
        lang::Ref<Image> picture = grab();
        ASSERT_TRUE(picture->isLoaded());
        ASSERT_EQ(picture->getWidth(), 1000);
        auto at = [&](int x, int y) { return picture->getPixels()[y * picture->getWidth() + x] & 0xFFFFFF; };
        platform::SurfaceRect area;
        auto buffer = WindowSystem::clientBuffer(frame->getWindow(), area);
        int wrong = 0;
        for (int y = 0; y < 900; y += 3) {
            for (int x = 0; x < 1000; x += 3) {
                // Maps the centre of a window pixel back to the client: x 500 gives 320, y 75
                // gives 0. In the bars cy lies outside the picture, so the buffer is read only
                // after the check on y.
                int cx = int((x + 0.5) * 640 / 1000), cy = int((y - 75 + 0.5) * 480 / 750);
                std::uint32_t want = 0;
                if (y >= 75 && y < 825) {
                    // Scaling by 1.5625 blends neighbouring colours at the edges, so three client
                    // pixels on each side of a block are left out.
                    if (cx % 40 < 3 || cx % 40 > 36 || cy % 40 < 3 || cy % 40 > 36)
                        continue;
                    want = buffer->row(cy)[cx] & 0xFFFFFF;
                }
                if (at(x, y) != want && ++wrong < 5)
                    ADD_FAILURE() << "window (" << x << ", " << y << "): " << std::hex << at(x, y) << ", want " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    lang::Ref<Image> grab()
    {
        const support::FreshFolder folder("shot");
        const std::filesystem::path shot = folder / "window.png";
        const std::string command = "import -window " + std::to_string(xid) + " png24:" + shot.string();
        const support::Outcome grabbed = support::Command::run(command);
        // An ASSERT can't be used in a function that returns a value, so callers stop on
        // isLoaded() instead.
        EXPECT_TRUE(grabbed.exitedWith(0)) << command << ": " << grabbed;
        auto picture = lang::make<Image>(lang::String(shot.c_str()));
        return picture;
    }

    // The window manager, when there is one: it goes after the window.
    std::unique_ptr<support::ChildProcess> wm;
    lang::Ref<BlockFrame> frame;
    // Members are destroyed in reverse order, so being declared after the frame and the manager
    // makes the window go first.
    ShownWindow window;
    unsigned long xid = 0;
};

} // namespace

TEST_P(XPresentTest, TheScreenShowsTheBufferThroughChangesResizesAndFullScreen)
{
    ASSERT_GT(xid, 0u);
    expectScreenShowsBuffer("scale 1");

    WindowSystem::setScale(frame->getWindow(), 2);
    ASSERT_TRUE(waitForWidth(1280));
    expectScreenShowsBuffer("scale 2");

    frame->changed = true;
    // Block (5, 7) in client coordinates, the one `changed` recolours; at scale 2 it is at (400,
    // 560) in the window.
    platform::SurfaceRect block{200, 280, 40, 40};
    WindowSystem::invalidate(frame->getWindow(), &block, false);
    settle();
    expectScreenShowsBuffer("one block changed");

    // Smaller than twice the picture: once, with bars all round.
    ASSERT_TRUE(support::XDisplay().resize(xid, 1000, 900));
    ASSERT_TRUE(waitForWidth(1000));
    expectScreenShowsBuffer("dragged to 1000 x 900");

    // Filled: 1000 x 750 at (0, 75), smooth only at the blocks' edges.
    WindowSystem::setScaleMode(frame->getWindow(), platform::ScaleMode::Fill);
    settle();
    expectFilledScreenShowsBuffer();
    // The next comparison expects a whole factor and hard edges, so sharp scaling must be back
    // before it.
    WindowSystem::setScaleMode(frame->getWindow(), platform::ScaleMode::Sharp);

    frame->changed = false;
    WindowSystem::invalidate(frame->getWindow(), &block, false);
    ASSERT_TRUE(support::XDisplay().resize(xid, 1280, 960));
    ASSERT_TRUE(waitForWidth(1280));
    expectScreenShowsBuffer("back to 1280 x 960, the block changed back");

    // The checks above have already run on this path; only the full screen part needs a manager.
    if (!wm)
        GTEST_SKIP() << "no window manager here (openbox): full screen does not take effect";
    // The root window spans the screen, so its width is what a full screen window must reach.
    const long screenWidth = support::XWindowInfo::root().width();
    WindowSystem::setFullScreen(frame->getWindow(), true);
    ASSERT_TRUE(waitForWidth(screenWidth));
    expectScreenShowsBuffer("full screen");
    WindowSystem::setFullScreen(frame->getWindow(), false);
    ASSERT_TRUE(waitForWidth(1280));
    expectScreenShowsBuffer("windowed again");
}

// Runs the test once for each way of presenting, with the path's name ending the test's name.
INSTANTIATE_TEST_SUITE_P(BothPaths, XPresentTest, ::testing::Values(PresentPath::Renderer, PresentPath::Surface),
                         [](const auto& info) { return info.param == PresentPath::Renderer ? "Renderer" : "Surface"; });
