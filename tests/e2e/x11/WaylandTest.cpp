// The real game on a Wayland compositor, through SDL's own Wayland driver, as on a
// desktop without XWayland and without a graphics device: its window must receive
// pictures on the way the game chooses by itself, and a scripted quit must end the
// program cleanly, with libdecor's cairo plugin (which GNOME desktops have) drawing
// the window's frame in the game's own process. On an output of scale 2 the window's
// pictures must be of the output's own pixels, not half as many stretched.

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
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the program's toplevel windows were given, from what libwayland says of every
// request with WAYLAND_DEBUG=1: a wl_surface that became an xdg toplevel (not one of
// the frame's subsurfaces), the real buffers attached to it, and the scale it said
// its buffers are drawn at.
struct Toplevels {
    int pictures = 0;
    // The size of the last picture, where the buffer was made in shared memory; 0 if not.
    int lastWidth = 0;
    int lastHeight = 0;
    int bufferScale = 1;

    explicit Toplevels(const std::string& log)
    {
        std::set<std::string> toplevels;
        const std::regex made(R"(get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\))");
        for (std::sregex_iterator it(log.begin(), log.end(), made), end; it != end; ++it)
            toplevels.insert((*it)[1]);
        // Buffer ids are used again once a buffer is gone: sizes are taken in order.
        const std::regex request(R"(-> (?:wl_shm_pool@\d+\.create_buffer\(new id (wl_buffer@\d+), \d+, (\d+), (\d+),)"
                                 R"(|(wl_surface@\d+)\.attach\((wl_buffer@\d+)|(wl_surface@\d+)\.set_buffer_scale\((\d+)\)))");
        std::map<std::string, std::pair<int, int>> sizes;
        for (std::sregex_iterator it(log.begin(), log.end(), request), end; it != end; ++it) {
            const std::smatch& m = *it;
            if (m[1].matched) {
                sizes[m[1]] = {std::stoi(m[2]), std::stoi(m[3])};
            } else if (m[4].matched && toplevels.count(m[4])) {
                ++pictures;
                const auto size = sizes.find(m[5]);
                lastWidth = size == sizes.end() ? 0 : size->second.first;
                lastHeight = size == sizes.end() ? 0 : size->second.second;
            } else if (m[6].matched && toplevels.count(m[6])) {
                bufferScale = std::stoi(m[7]);
            }
        }
    }
};

bool cairoPluginInstalled()
{
    return support::Command::run("ls /usr/lib/*/libdecor/plugins-1/libdecor-cairo.so").exitedWith(0);
}

// The game at --scale 1, windowed, on a compositor whose output has this scale, through
// a script that quits at frame 201, saying what libwayland does.
support::Outcome runOn(int outputScale, const fs::path& folder, const std::vector<std::string>& options)
{
    support::OwnCompositor compositor(outputScale);
    EXPECT_TRUE(compositor.up()) << compositor.report();
    if (!compositor.up())
        return {};
    const fs::path home = folder / "home";
    fs::create_directories(home);
    const fs::path script = folder / "quit.script";
    std::ofstream(script) << support::Script().at(1, "dump").at(200, "dump").at(201, "quit").text();
    std::vector<std::string> all = {"--window", "--windowed", "--scale", "1", "--verbose", "--script", script.string()};
    all.insert(all.end(), options.begin(), options.end());
    support::Launch launch = compositor.game(home, all);
    launch.set["WAYLAND_DEBUG"] = "1";
    return support::ChildProcess::run(launch);
}

// What the game itself said on standard error, without libwayland's lines.
std::string gameSaid(const std::string& err)
{
    std::string said;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("sprongle:", 0) == 0)
            said += line + "\n";
    return said;
}

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
        if (!support::OwnCompositor::installed() || !support::Command::run("command -v Xvfb").exitedWith(0))
            GTEST_SKIP() << "no weston and Xvfb for a compositor of the test's own";
    }
};

} // namespace

TEST_F(WaylandTest, TheWindowGetsPicturesAndAScriptedQuitEndsTheProgramCleanly)
{
    if (!cairoPluginInstalled())
        std::cerr << "note: libdecor's cairo plugin is not installed; the quit is not tried beside it\n";
    const support::FreshFolder folder{"wayland"};
    const support::Outcome ended = runOn(1, folder.path(), {});

    EXPECT_TRUE(ended.exitedWith(0)) << "exit code " << ended.exitCode << ", signal " << ended.signal;
    EXPECT_NE(ended.out.find("\"frame\":200"), std::string::npos) << "the script did not run to its end";
    const Toplevels shown(ended.err);
    EXPECT_GT(shown.pictures, 1) << "the window was given " << shown.pictures << " pictures";
    std::cerr << "the window was given " << shown.pictures << " pictures\n";
    if (HasFailure())
        ADD_FAILURE() << "the game said:\n" << gameSaid(ended.err);
}

TEST_F(WaylandTest, OnAnOutputOfScaleTwoThePictureIsDrawnInTheOutputsOwnPixels)
{
    const support::FreshFolder folder{"wayland-scale"};
    const support::Outcome ended = runOn(2, folder.path(), {"--scale-mode", "sharp"});

    EXPECT_TRUE(ended.exitedWith(0)) << "exit code " << ended.exitCode << ", signal " << ended.signal;
    const Toplevels shown(ended.err);
    EXPECT_GT(shown.pictures, 1);
    EXPECT_EQ(shown.bufferScale, 2) << "the window's pictures are not at the output's scale";
    if (shown.lastWidth > 0) {
        EXPECT_EQ(shown.lastWidth, 1280);
        EXPECT_EQ(shown.lastHeight, 960);
    }
    // Twice the buffer, whole, in a window of 640 x 480 points.
    const std::string said = gameSaid(ended.err);
    // The last placement said, that line alone: other --verbose lines may follow it.
    const std::size_t last = said.rfind("sprongle: picture: ");
    const std::string placed =
        last == std::string::npos ? std::string() : said.substr(last, said.find('\n', last) + 1 - last);
    EXPECT_EQ(placed, "sprongle: picture: 1280 x 960 at 0, 0 in 1280 x 960, sharp\n") << said;
    std::cerr << "the window was given " << shown.pictures << " pictures, the last " << shown.lastWidth << " x "
              << shown.lastHeight << " at scale " << shown.bufferScale << "\n";
}
