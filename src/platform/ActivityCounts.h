#pragma once

#include <cstdint>

namespace platform {

// What the game has sent to the screen and mixed for the sound device since the
// start: the figures that show whether anything is done while nothing is seen or
// heard. Any thread counts; the line reporting them is written by --verbose runs.
class ActivityCounts {
public:
    // A window's changed pixels went to the screen.
    static void countPresent();
    // The sound device asked for a buffer to be mixed.
    static void countAudioCallback();
    // The window thread waited for the display to answer before it could draw the
    // next picture (the display had not yet taken the last one).
    static void countPresentWait();
    static std::uint64_t presents();
    static std::uint64_t audioCallbacks();
    static std::uint64_t presentWaits();

    // From now on report() writes "sprongle: counts: presents N, audio callbacks M,
    // present waits W" on
    // standard error, and so does SIGUSR1, so that a measuring script can read the counts
    // of a running game without anything in the game waking to offer them.
    static void startReporting();
    // Nothing before startReporting().
    static void report();
};

} // namespace platform
