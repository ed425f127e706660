#pragma once

#include <cstdint>

namespace platform {

// A window of the window system: 0 is "no window". Ids are never reused while
// the process runs, so a message posted to a window that is gone is simply
// dropped instead of reaching a newer one.
using WindowId = std::uint32_t;

enum class MessageId : std::uint32_t {
    Create = 1,          // x, y, width, height: the new window's bounds
    Destroy,             // the window is being destroyed (children still exist)
    Move,                // x, y: new position (screen for top-level windows, parent client for children)
    Size,                // width, height: new client size
    Activate,            // flag: activated (true) or deactivated
    Paint,               // x, y, width, height: the area to paint, client coordinates
    EraseBackground,     // x, y, width, height: the area to erase, sent just before its Paint
    CloseRequest,        // the close box, the window manager, or an interrupt signal
    SetCursor,           // show the component's cursor (posted by other threads)
    PositionChanged,     // the window moved, was minimised or restored
    FinalDestroy,        // the last message a window receives; unbind from it
    KeyDown,             // key: the translated press code; repeats come as further KeyDowns
    KeyUp,               // key: the virtual-key number
    MouseMove,           // x, y: client position; left, right: buttons held
    ButtonDown,          // x, y; right: which button
    ButtonUp,            // x, y; right
    CaptureLost,         // the window no longer holds the mouse capture
    Maximize,            // the window manager asked to maximise the window
    Timer,               // key: the timer's id
    TakeFocus = 1124,    // posted: take the keyboard focus on the window's own thread
    DestroySelf = 1125,  // posted: destroy the window on its own thread
    Quit = 0x7FFF,       // key: exit code; ends the message loop
};

struct Message {
    // A message for a window, stamped with the time now.
    static Message make(MessageId id, WindowId window);

    MessageId id = MessageId::Quit;
    WindowId window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int key = 0;
    bool flag = false;
    bool right = false;
    bool left = false;
    bool erase = false;
    std::uint32_t time = 0;
};

} // namespace platform
