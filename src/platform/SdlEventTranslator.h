#pragma once

#include "platform/MessageQueue.h"
#include "platform/WindowTree.h"

#include <SDL.h>

namespace platform {

// Turns SDL's events into the window system's messages for the windows of a
// tree: the window manager's events, keys (with the character the layout
// gives), mouse buttons and motion. The messages join the queue's list.
// Main thread only.
class SdlEventTranslator {
public:
    SdlEventTranslator(WindowTree& tree, MessageQueue& queue);

    void translate(const SDL_Event& e);
    // Forgets which buttons are held (the window system stops).
    void reset();

private:
    Window* bySdlId(Uint32 sdlId) const;
    void windowEvent(const SDL_WindowEvent& e);
    void key(const SDL_KeyboardEvent& e);
    void mouse(MessageId id, Window& top, int windowX, int windowY, bool right);

    WindowTree& tree_;
    MessageQueue& queue_;
    bool leftDown_ = false;
    bool rightDown_ = false;
};

} // namespace platform
