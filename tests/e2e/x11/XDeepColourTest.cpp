// The real game on an X screen of 10 bits a colour (depth 30, each pixel kept in
// 32 bits), with a window manager: asked for a window at its own size, it must get
// one, not full screen, and the window must show exactly what a headless run shows
// at the same frame of the same seeded script.

#include "graphics/Image.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/OwnXServer.h"
#include "support/RunningProgram.h"
#include "support/Script.h"
#include "support/WaitFor.h"
#include "support/XDisplay.h"
#include "support/XWindowInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The options panel, open from frame 150 on and still from then: the same picture
// however far the game has run by the time the window is read.
support::Script optionsPanel()
{
    return support::Script().at(1, "click 420 400");
}

const std::vector<std::string> kSeeded = {"--seed", "3", "--scale-mode", "fill"};

} // namespace

TEST(XDeepColourTest, AWindowAtItsOwnSizeShowsWhatAHeadlessRunShows)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game and its content are not built";
    for (const char* program : {"Xvfb", "openbox", "xprop"})
        if (!support::Command::run(std::string("command -v ") + program).exitedWith(0))
            GTEST_SKIP() << "no " << program;
    const support::FreshFolder folder{"deep-colour"};

    // What the frame looks like, headless.
    const fs::path shot = folder / "headless.png";
    support::GameRun headless;
    headless.home = folder / "headless-home";
    headless.options = kSeeded;
    headless.script = optionsPanel().at(150, "shot " + shot.string());
    const support::GameOutcome shotTaken = headless.run();
    ASSERT_TRUE(shotTaken.exitedWith(0)) << shotTaken;
    auto expected = lang::make<Image>(lang::String(shot.c_str()));
    ASSERT_TRUE(expected->isLoaded());
    ASSERT_EQ(expected->getWidth(), 640);
    ASSERT_EQ(expected->getHeight(), 480);

    support::OwnXServer server("1024x768x30");
    ASSERT_TRUE(server.up()) << "Xvfb did not start at depth 30";
    setenv("DISPLAY", server.display().c_str(), 1);
    support::Launch openbox;
    openbox.args = {"openbox"};
    openbox.capture = false;
    openbox.timeoutMs = 600000;
    support::RunningProgram manager(openbox);
    ASSERT_TRUE(support::waitFor(
        [&] {
            return manager.ended() ||
                   support::Command::run("xprop -root _NET_SUPPORTING_WM_CHECK").out.find("window id") !=
                       std::string::npos;
        },
        seconds(60), std::chrono::milliseconds(50)))
        << "openbox did not take the screen";
    ASSERT_FALSE(manager.ended()) << "openbox ended";

    support::GameRun windowed;
    windowed.home = folder / "window-home";
    windowed.options = {"--window", "--windowed", "--scale", "1"};
    windowed.options.insert(windowed.options.end(), kSeeded.begin(), kSeeded.end());
    // Far enough on that the test has read the window long before.
    windowed.script = optionsPanel().at(150, "dump").at(50000000, "quit");
    windowed.set = {{"DISPLAY", server.display()}, {"SDL_AUDIODRIVER", "dummy"}};
    windowed.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    support::Launch launch = windowed.launch();
    launch.timeoutMs = 300000;
    support::RunningProgram game(launch);
    ASSERT_TRUE(support::waitFor([&] { return game.ended() || game.out().find("\"frame\":150") != std::string::npos; },
                                 seconds(90), std::chrono::milliseconds(20)))
        << "the script never reached frame 150";
    ASSERT_FALSE(game.ended()) << game.outcome();

    support::XWindowInfo info;
    support::waitFor(
        [&] {
            info = support::XWindowInfo::named("Sprongle");
            return info.viewable();
        },
        seconds(30), std::chrono::milliseconds(20));
    ASSERT_TRUE(info.viewable()) << info.report();
    EXPECT_EQ(info.field("Depth: "), 30);
    EXPECT_EQ(info.width(), 640) << "the window is not at its own size";
    EXPECT_EQ(info.height(), 480) << "the window is not at its own size";

    // The picture reaches the window when the window thread next presents: read it
    // until it shows the frame, or the time is up.
    support::XDisplay x;
    ASSERT_TRUE(x.open());
    int width = 0, height = 0, wrong = -1;
    std::vector<std::uint32_t> shown;
    std::size_t firstWrong = 0;
    support::waitFor(
        [&] {
            if (!x.picture(info.id(), width, height, shown) || width != 640 || height != 480)
                return false;
            wrong = 0;
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (shown[i] != (expected->getPixels()[i] & 0xFFFFFF) && wrong++ == 0)
                    firstWrong = i;
            return wrong == 0;
        },
        seconds(30), std::chrono::milliseconds(100));
    ASSERT_GE(wrong, 0) << "the window could not be read at 640 x 480";
    EXPECT_EQ(wrong, 0) << "pixels unlike the headless shot; the first at (" << firstWrong % 640 << ", "
                        << firstWrong / 640 << "): " << std::hex << shown[firstWrong] << " for "
                        << (expected->getPixels()[firstWrong] & 0xFFFFFF);

    game.terminate();
    const support::Outcome& ended = game.outcome();
    EXPECT_FALSE(ended.timedOut) << ended;
}
