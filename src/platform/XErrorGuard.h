#pragma once

namespace platform {

// Keeps one harmless X error from ending the program. SDL wakes a waiting main
// thread by sending an event to one of its windows over a connection of its
// own; sent from another thread (a timer, a drawing thread) just as the main
// thread closes that window, it reaches the server after the window is gone,
// and Xlib's default answer to the BadWindow is to exit with status 1 even
// though nothing was lost. Every other error is handled as before.
//
// And ends the program at once when the display itself goes away (the X server
// stopped, the session ended). Xlib's own answer is exit(), whose clean-up
// closes the windows over the dead connection: SDL then waits for an answer
// that never comes and spins at full speed for ever. Nothing is lost by
// leaving at once: the stores write every change as it is made, atomically.
class XErrorGuard {
public:
    // Before SDL's video starts: SDL puts back the handler it found when its
    // video stops, and only then closes the connection that may still hold
    // the error. Harmless where no X connection is ever made; does nothing
    // where the program was built without Xlib.
    static void install();
};

} // namespace platform
