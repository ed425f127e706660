#pragma once

#include <SDL.h>

namespace platform {

// SDL's keys as the game compares them (the named ones are in KeyCode). A
// press carries the character the keyboard layout gives (taken from SDL's text
// input when it has one), the three function keys the game uses carry codes of
// their own, and every other key carries the virtual-key number the game was
// written against; a release always carries the virtual-key number (letters as
// their upper-case code).
class SdlKeys {
public:
    // The virtual-key number of a key, or 0 for keys the game has no number for.
    static int virtualKey(SDL_Keycode sym);

    // Whether a press of this key normally comes with a text-input event.
    static bool givesText(SDL_Keycode sym, Uint16 mod);

    // The code of a press. textChar is the character of the text-input event
    // that followed the press, or -1 when none came.
    static int pressCode(SDL_Keycode sym, Uint16 mod, int textChar);

    // The character of a text event as an 8-bit code of the current code page
    // (CodePage), KeyCode::kNotInPage for a character the page lacks, or -1 when
    // the event holds none. When a key gives two characters (a dead key before
    // one it does not combine with), the second goes in the high byte.
    static int textCode(const char* utf8);

    // The key and modifiers that type a character on a US layout, for scripted
    // input; false for characters no key gives.
    static bool keyForChar(int ch, SDL_Keycode& sym, Uint16& mod);
};

} // namespace platform
