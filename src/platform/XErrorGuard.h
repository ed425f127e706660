#pragma once

namespace platform {

// Keeps one harmless X error from ending the program. SDL wakes a waiting main
// thread by sending an event to one of its windows over a connection of its
// own; sent from another thread (a timer, a drawing thread) just as the main
// thread closes that window, it reaches the server after the window is gone,
// and Xlib's default answer to the BadWindow is to exit with status 1 even
// though nothing was lost. Every other error is handled as before.
class XErrorGuard {
public:
    // Before SDL's video starts: SDL puts back the handler it found when its
    // video stops, and only then closes the connection that may still hold
    // the error. Harmless where no X connection is ever made; does nothing
    // where the program was built without Xlib.
    static void install();
};

} // namespace platform
