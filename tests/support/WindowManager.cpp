#include "support/WindowManager.h"

#include "support/Command.h"
#include "support/WaitFor.h"

#include <chrono>

namespace support {

bool WindowManager::installed()
{
    return Command::run("command -v openbox").exitedWith(0);
}

Launch WindowManager::launch(const std::string& display)
{
    Launch openbox;
    openbox.args = {"openbox"};
    openbox.set = {{"DISPLAY", display}};
    openbox.capture = false;
    // As long as any test keeps it: it is stopped when the test lets go of it.
    openbox.timeoutMs = 600000;
    return openbox;
}

WindowManager::WindowManager(const std::string& display) : manager(launch(display))
{
    // A manager that has taken the screen says so on the root window.
    took = waitFor(
        [&] {
            return manager.ended() || Command::run("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK")
                                              .out.find("window id") != std::string::npos;
        },
        std::chrono::seconds(60), std::chrono::milliseconds(50));
    took = took && !manager.ended();
}

}  // namespace support
