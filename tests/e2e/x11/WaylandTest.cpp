// The real game on a Wayland compositor, through SDL's own Wayland driver, as on a
// desktop without XWayland and without a graphics device: its window must receive
// pictures on the way the game chooses by itself, and a scripted quit must end the
// program cleanly, with libdecor's cairo plugin (which GNOME desktops have) drawing
// the window's frame in the game's own process.

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/OwnCompositor.h"
#include "support/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// How many pictures the program's toplevel windows were given, from what libwayland
// says of every request with WAYLAND_DEBUG=1: a wl_surface that became an xdg
// toplevel and was then attached real buffers (not the frame's subsurfaces).
int picturesOnToplevels(const std::string& log)
{
    std::set<std::string> toplevels;
    const std::regex made(R"(get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\))");
    for (std::sregex_iterator it(log.begin(), log.end(), made), end; it != end; ++it)
        toplevels.insert((*it)[1]);
    int pictures = 0;
    const std::regex attached(R"(-> (wl_surface@\d+)\.attach\(wl_buffer@)");
    for (std::sregex_iterator it(log.begin(), log.end(), attached), end; it != end; ++it)
        pictures += int(toplevels.count((*it)[1]));
    return pictures;
}

bool cairoPluginInstalled()
{
    return support::Command::run("ls /usr/lib/*/libdecor/plugins-1/libdecor-cairo.so").exitedWith(0);
}

} // namespace

TEST(WaylandTest, TheWindowGetsPicturesAndAScriptedQuitEndsTheProgramCleanly)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game and its content are not built";
    if (!support::OwnCompositor::installed() || !support::Command::run("command -v Xvfb").exitedWith(0))
        GTEST_SKIP() << "no weston and Xvfb for a compositor of the test's own";
    if (!cairoPluginInstalled())
        std::cerr << "note: libdecor's cairo plugin is not installed; the quit is not tried beside it\n";
    support::OwnCompositor compositor;
    ASSERT_TRUE(compositor.up()) << compositor.report();

    const support::FreshFolder folder{"wayland"};
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    const std::filesystem::path script = folder / "quit.script";
    std::ofstream(script) << support::Script().at(1, "dump").at(200, "dump").at(201, "quit").text();
    support::Launch launch =
        compositor.game(home, {"--window", "--windowed", "--scale", "1", "--verbose", "--script", script.string()});
    launch.set["WAYLAND_DEBUG"] = "1";
    const support::Outcome ended = support::ChildProcess::run(launch);

    EXPECT_TRUE(ended.exitedWith(0)) << "exit code " << ended.exitCode << ", signal " << ended.signal;
    EXPECT_NE(ended.out.find("\"frame\":200"), std::string::npos) << "the script did not run to its end";
    const int pictures = picturesOnToplevels(ended.err);
    EXPECT_GT(pictures, 1) << "the window was given " << pictures << " pictures";
    std::cerr << "the window was given " << pictures << " pictures\n";
    if (::testing::Test::HasFailure()) {
        std::string said;
        std::istringstream lines(ended.err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("sprongle:", 0) == 0)
                said += line + "\n";
        ADD_FAILURE() << "the game said:\n" << said;
    }
}
