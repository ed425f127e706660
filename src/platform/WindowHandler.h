#pragma once

#include "platform/WindowMessage.h"

#include <cstdint>

namespace platform {

// What a window of the window system is bound to: every message for the window
// is handed to it on the main thread. Its answer is the message's result
// (Paint, Timer and the rest ignore it; SetCursor answers whether it showed one).
class WindowHandler {
public:
    virtual std::intptr_t handleMessage(const Message& message) = 0;

protected:
    ~WindowHandler() = default;
};

} // namespace platform
