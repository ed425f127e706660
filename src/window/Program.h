#pragma once

#include "runtime/Ref.h"
#include "window/LoaderCanvas.h"

#include <functional>
#include <optional>

// The program from its arguments to its exit code: the command line, the
// window system, the main frame with its loading screen, the message loop
// and the orderly end. The game's canvas is made by the caller's factory, so
// that the windows never depend on the game.
class Program {
public:
    // Makes the game's canvas; a seed given on the command line replaces the clock's.
    using CanvasMaker = std::function<lang::Ref<LoaderCanvas>(const std::optional<int>& seed)>;

    static int main(int argc, const char* const* argv, const CanvasMaker& makeCanvas);
};
