/*
 * Fills in a message's id, window and time, leaving the rest at defaults.
 */
#include "platform/WindowMessage.h"

#include "platform/Clock.h"

namespace platform {

Message Message::make(MessageId id, WindowId window)
{
    Message m;
    m.id = id;
    m.window = window;
    m.time = Clock::ticks();
    return m;
}

} // namespace platform
