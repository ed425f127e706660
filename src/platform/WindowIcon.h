#pragma once

#include "platform/Surface.h"

#include <memory>

namespace platform {

// The game's window icon, drawn rather than stored: a shaded ball, like the
// ones on the board, at any size the desktop asks for.
class WindowIcon {
public:
    static std::shared_ptr<Surface> make(int size);
};

} // namespace platform
