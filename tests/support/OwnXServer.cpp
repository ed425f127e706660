/*
 * Starts Xvfb, waits for the display number it prints and keeps it as ":N". An empty name stands
 * for a server that did not start, so up() has to be asked before display() or game() is used.
 */
#include "support/OwnXServer.h"

#include "support/GameRun.h"
#include "support/WaitFor.h"

#include <chrono>

namespace support {

Launch OwnXServer::launch(const std::string& screen)
{
    // -displayfd 1: the server picks a free display and says its number once it listens.
    Launch server;
    server.args = {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"};
    server.timeoutMs = 300000;
    return server;
}

OwnXServer::OwnXServer(const std::string& screen) : server(launch(screen))
{
    std::string said;
    waitFor(
        [&] {
            said = server.out();
            // The line's end is awaited because output may come in pieces: "12" could be read as
            // "1" first.
            return said.find('\n') != std::string::npos || server.ended();
        },
        std::chrono::seconds(60));
    if (!server.ended() && said.find('\n') != std::string::npos)
        name = ":" + said.substr(0, said.find('\n'));
}

Launch OwnXServer::game(const std::filesystem::path& home) const
{
    GameRun run;
    run.home = home;
    run.options = {"--windowed"};
    run.script.reset();
    run.set = {{"DISPLAY", name}, {"SDL_AUDIODRIVER", "dummy"}};
    // Listing SDL_VIDEODRIVER here also keeps GameRun::launch() from adding its offscreen default.
    run.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    Launch launch = run.launch();
    launch.timeoutMs = 120000;
    return launch;
}

}  // namespace support
