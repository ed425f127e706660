#pragma once

namespace platform {

// The codes of the keys the game knows by name, as key messages carry them: a
// press of one of these gives this code whatever the keyboard layout, and so
// does its release, but for the function keys, whose presses carry codes of
// their own so that they cannot be mistaken for the letters p, q and r (the
// releases carry the virtual-key numbers 112 up). The window layer's events
// take their key names from here.
class KeyCode {
public:
    static constexpr int kBackspace = 8;
    static constexpr int kTab = 9;
    static constexpr int kEnter = 13;
    static constexpr int kEscape = 27;
    static constexpr int kSpace = 32;
    static constexpr int kLeft = 37;
    static constexpr int kUp = 38;
    static constexpr int kRight = 39;
    static constexpr int kDown = 40;

    // Presses of the three function keys the game uses.
    static constexpr int kF1 = 1112;
    static constexpr int kF2 = 1113;
    static constexpr int kF3 = 1114;
    // A press whose character the code page of the game's texts lacks (a Cyrillic
    // letter while playing in French): it is not to be taken for any other key.
    static constexpr int kNotInPage = 1100;
    // Tab with Shift held: the focus goes back.
    static constexpr int kBackTab = 1101;
    // The virtual-key number of F1, which every function key's release counts up from.
    static constexpr int kF1Release = 112;
};

} // namespace platform
