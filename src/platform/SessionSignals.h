#pragma once

#include <chrono>
#include <optional>

namespace platform {

// Whether the program was asked to end by a signal (SIGTERM as a session's end sends
// it, SIGINT as Ctrl+C does), and when. The window system turns the signal into
// closing every window; what is done after that (a store waiting for a lock, say)
// must then neither ask the player anything nor take longer than a session gives a
// program before it kills it.
//
// An instance watches while it lives: it notes the signal and then hands it on to the
// handler that was there before (the window system's own).
class SessionSignals {
public:
    SessionSignals();
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // When the first such signal came, on the steady clock; none before one has.
    static std::optional<std::chrono::steady_clock::time_point> received();
};

}  // namespace platform
