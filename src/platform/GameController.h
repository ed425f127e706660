#pragma once

namespace platform {

// Game controllers (through SDL's game-controller layer) played as a keyboard: the
// d-pad and the left stick give the arrow keys, A gives Enter, B Backspace, X and Back
// give Tab and Start gives 'p'. The presses are pushed as ordinary key events, so they
// reach the game by the same road as the keyboard's and obey the same rules (a paused
// game resumes on any key, a name being typed takes every key).
//
// start() and stop() are called on the thread that runs the window system, after it
// has started; without a running window system start() does nothing.
class GameController {
public:
    static void start();
    static void stop();
    static bool isStarted();

    // The SDL key code a controller button (an SDL_GameControllerButton) stands for, 0 for none.
    static int keyForButton(int button);
    // The key a position of the left stick stands for on one axis (an
    // SDL_GameControllerAxis), 0 inside the dead zone. A stick counts as pressed from
    // kPressAt outwards and as let go again only below kReleaseAt, so that a stick
    // resting near the mark does not chatter.
    static int keyForAxis(int axis, int value);
    static constexpr int kPressAt = 16000;
    static constexpr int kReleaseAt = 8000;

    // One axis of the left stick as the pair of keys it stands for: which key to let go
    // and which to press as the stick moves, so that every press gets its release, also
    // when the stick is flung from one side to the other between two readings.
    class StickAxis {
    public:
        explicit StickAxis(int axis) : axis_(axis) {}
        // `release` and `press` get an SDL key code, or 0 for nothing to do.
        void moveTo(int value, int& release, int& press);
        int held() const { return held_; }

    private:
        int axis_;
        int held_ = 0;
    };
};

} // namespace platform
