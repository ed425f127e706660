#pragma once

// A real window manager (openbox) on an X server of the test's own, for what only a
// managed window does: full screen, the focus going to another window, minimising.

#include "support/RunningProgram.h"

#include <string>

namespace support {

class WindowManager {
public:
    // Whether openbox is installed at all: without it such a test has nothing to run on.
    static bool installed();

    // Starts it on the display named (":N") and waits until it has taken over the
    // screen; running() says whether it did.
    explicit WindowManager(const std::string& display);

    bool running() { return took && !manager.ended(); }

private:
    static Launch launch(const std::string& display);

    RunningProgram manager;
    bool took = false;
};

}  // namespace support
