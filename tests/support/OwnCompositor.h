#pragma once

// A Wayland compositor of the test's own: weston on its X11 backend inside an X
// server of the test's own, with a runtime folder of its own, so that the game can
// be run as it runs on a desktop without XWayland. (Weston's headless backend has
// no input seat, which SDL's Wayland driver does not survive.)

#include "support/ChildProcess.h"
#include "support/OwnXServer.h"
#include "support/RunningProgram.h"

#include <filesystem>
#include <memory>
#include <string>

namespace support {

class OwnCompositor {
public:
    // scale: the output's scale, as a screen of twice the usual density has 2.
    // Waits until the compositor listens; up() says whether it does.
    explicit OwnCompositor(int scale = 1);
    ~OwnCompositor();
    OwnCompositor(const OwnCompositor&) = delete;
    OwnCompositor& operator=(const OwnCompositor&) = delete;

    // Whether weston is installed at all.
    static bool installed();
    bool up() const { return listening; }
    // Why it is not up, with what weston said.
    std::string report();

    // The game in a window on this compositor, through SDL's own Wayland driver,
    // with no sound device and its store in the home folder given.
    Launch game(const std::filesystem::path& home, const std::vector<std::string>& options) const;

private:
    std::filesystem::path runtimeDir;
    OwnXServer x;
    std::unique_ptr<RunningProgram> weston;
    bool listening = false;
};

}  // namespace support
