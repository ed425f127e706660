#include "platform/SdlKeys.h"

#include "platform/KeyCode.h"

#include <cstring>

namespace platform {

namespace {

struct KeyNumber {
    SDL_Keycode sym;
    int vk;
};

// Keys outside the letter, digit and function-key runs.
constexpr KeyNumber kNumbers[] = {
    {SDLK_BACKSPACE, KeyCode::kBackspace}, {SDLK_TAB, KeyCode::kTab}, {SDLK_RETURN, KeyCode::kEnter},
    {SDLK_KP_ENTER, KeyCode::kEnter},
    {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17}, {SDLK_RCTRL, 17},
    {SDLK_LALT, 18}, {SDLK_RALT, 18}, {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, KeyCode::kEscape}, {SDLK_SPACE, KeyCode::kSpace}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35}, {SDLK_HOME, 36}, {SDLK_LEFT, KeyCode::kLeft}, {SDLK_UP, KeyCode::kUp},
    {SDLK_RIGHT, KeyCode::kRight}, {SDLK_DOWN, KeyCode::kDown}, {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},
    {SDLK_DELETE, 46}, {SDLK_KP_0, 96}, {SDLK_KP_1, 97}, {SDLK_KP_2, 98},
    {SDLK_KP_3, 99}, {SDLK_KP_4, 100}, {SDLK_KP_5, 101}, {SDLK_KP_6, 102},
    {SDLK_KP_7, 103}, {SDLK_KP_8, 104}, {SDLK_KP_9, 105}, {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188}, {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190}, {SDLK_SLASH, 191}, {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Keys whose press gives a control character rather than text.
constexpr KeyNumber kControlChars[] = {
    {SDLK_ESCAPE, KeyCode::kEscape}, {SDLK_RETURN, KeyCode::kEnter}, {SDLK_KP_ENTER, KeyCode::kEnter},
    {SDLK_BACKSPACE, KeyCode::kBackspace}, {SDLK_TAB, KeyCode::kTab},
};

// The shifted characters of a US layout and the key under each.
constexpr char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
constexpr char kUnshifted[] = "1234567890-=[]\\;',./`";

} // namespace

int SdlKeys::virtualKey(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return KeyCode::kF1Release + (sym - SDLK_F1);
    for (const KeyNumber& k : kNumbers)
        if (k.sym == sym)
            return k.vk;
    return 0;
}

bool SdlKeys::givesText(SDL_Keycode sym, Uint16 mod)
{
    if (mod & (KMOD_CTRL | KMOD_ALT))
        return false;
    return (sym >= SDLK_SPACE && sym < SDLK_DELETE) || (sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD && sym != SDLK_KP_ENTER);
}

int SdlKeys::pressCode(SDL_Keycode sym, Uint16 mod, int textChar)
{
    if (sym >= SDLK_F1 && sym <= SDLK_F3)
        return KeyCode::kF1 + (sym - SDLK_F1);
    for (const KeyNumber& k : kControlChars)
        if (k.sym == sym)
            return k.vk;
    if (textChar >= 0)
        return textChar;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        if (mod & KMOD_CTRL)
            return 1 + (sym - SDLK_a);
        bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        return upper ? 'A' + (sym - SDLK_a) : int(sym);
    }
    // Without a text event (no input method, or a synthetic press) a printable
    // key still gives its own character, unshifted.
    if (sym >= SDLK_SPACE && sym < SDLK_DELETE && !(mod & (KMOD_CTRL | KMOD_ALT)))
        return int(sym);
    return virtualKey(sym);
}

namespace {

// One Latin-1 character from UTF-8: its code and its length, or -1.
int latin1(const unsigned char* b, int& length)
{
    length = 1;
    if (b[0] != 0 && b[0] < 0x80)
        return b[0];
    // Two-byte sequences starting C2 or C3 are exactly the code points 0x80-0xFF.
    if ((b[0] == 0xC2 || b[0] == 0xC3) && (b[1] & 0xC0) == 0x80) {
        length = 2;
        return ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
    }
    return -1;
}

} // namespace

int SdlKeys::textCode(const char* utf8)
{
    auto b = reinterpret_cast<const unsigned char*>(utf8);
    int length = 0;
    int first = latin1(b, length);
    if (first < 0)
        return -1;
    int second = latin1(b + length, length);
    return second < 0 ? first : first | second << 8;
}

bool SdlKeys::keyForChar(int ch, SDL_Keycode& sym, Uint16& mod)
{
    mod = KMOD_NONE;
    if (ch >= 'A' && ch <= 'Z') {
        sym = SDLK_a + (ch - 'A');
        mod = KMOD_LSHIFT;
        return true;
    }
    if (ch > 0 && ch < 128) {
        if (const char* p = std::strchr(kShifted, ch)) {
            sym = kUnshifted[p - kShifted];
            mod = KMOD_LSHIFT;
            return true;
        }
    }
    if (ch >= ' ' && ch < 127) {
        sym = ch;
        return true;
    }
    return false;
}

} // namespace platform
