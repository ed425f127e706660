#include "support/OwnCompositor.h"

#include "support/Command.h"
#include "support/GameRun.h"
#include "support/WaitFor.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

namespace support {

namespace {

constexpr const char* kSocket = "sprongle-test";

// A runtime folder of its own, as a session has, in /tmp: a socket's path must
// stay short, which one below a deep build folder may not.
std::filesystem::path makeRuntimeDir()
{
    char name[] = "/tmp/sprongle-wayland-XXXXXX";
    return mkdtemp(name) ? std::filesystem::path(name) : std::filesystem::path();
}

} // namespace

bool OwnCompositor::installed()
{
    return Command::run("command -v weston").exitedWith(0);
}

OwnCompositor::OwnCompositor(int scale) : runtimeDir(makeRuntimeDir())
{
    if (runtimeDir.empty() || !x.up())
        return;
    Launch launch;
    launch.args = {"weston", "--backend=x11-backend.so", "--socket=" + std::string(kSocket), "--use-pixman",
                   "--width=1024", "--height=768", "--scale=" + std::to_string(scale),
                   // No screen lock while a long test waits.
                   "--idle-time=0"};
    launch.set = {{"DISPLAY", x.display()}, {"XDG_RUNTIME_DIR", runtimeDir.string()}};
    launch.unset = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    launch.errorsIntoOutput = true;
    launch.timeoutMs = 600000;
    weston = std::make_unique<RunningProgram>(launch);
    const std::filesystem::path socket = runtimeDir / kSocket;
    waitFor(
        [&] {
            std::error_code error;
            return weston->ended() || std::filesystem::exists(socket, error);
        },
        std::chrono::seconds(60), std::chrono::milliseconds(20));
    std::error_code error;
    listening = !weston->ended() && std::filesystem::exists(socket, error);
}

OwnCompositor::~OwnCompositor()
{
    // The compositor before its X server, and its folder last.
    weston.reset();
    if (!runtimeDir.empty()) {
        std::error_code error;
        std::filesystem::remove_all(runtimeDir, error);
    }
}

std::string OwnCompositor::report()
{
    if (!x.up())
        return "Xvfb did not start";
    return weston ? "weston said: " + weston->out() : "no runtime folder";
}

Launch OwnCompositor::game(const std::filesystem::path& home, const std::vector<std::string>& options) const
{
    GameRun run;
    run.home = home;
    run.options = options;
    run.script.reset();
    run.set = {{"SDL_VIDEODRIVER", "wayland"},
               {"WAYLAND_DISPLAY", kSocket},
               {"XDG_RUNTIME_DIR", runtimeDir.string()},
               {"SDL_AUDIODRIVER", "dummy"}};
    // Nothing may reach the X server underneath: the game talks to the compositor only.
    run.unset = {"DISPLAY"};
    Launch launch = run.launch();
    launch.timeoutMs = 120000;
    return launch;
}

} // namespace support
