#pragma once

// An X server of the test's own (Xvfb on a display nobody else uses), for tests
// that do to the server what another test must not see: stop it, or run a window
// manager of their own on it.

#include "support/RunningProgram.h"

#include <filesystem>
#include <string>

namespace support {

class OwnXServer {
public:
    // Waits until the server listens; up() says whether it does.
    explicit OwnXServer(const std::string& screen = "800x600x24");

    bool up() const { return !name.empty(); }
    // ":N", for DISPLAY.
    const std::string& display() const { return name; }
    // Asks it to end, as a session's end does.
    void terminate() { server.terminate(); }
    // The game as a player starts it on this display: paced, in a window, with no
    // sound device, its store in the home folder given; time limit 120 s.
    Launch game(const std::filesystem::path& home) const;

private:
    static Launch launch(const std::string& screen);

    RunningProgram server;
    std::string name;
};

}  // namespace support
