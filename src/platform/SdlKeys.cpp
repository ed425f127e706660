#include "platform/SdlKeys.h"

#include "platform/CodePage.h"
#include "platform/KeyCode.h"

#include <cstring>
#include <string>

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
    // AltGr (the right Alt, or the mode switch) types the third letter of a key on most
    // European layouts: Polish ł is AltGr+L.
    const bool altGr = (mod & (KMOD_RALT | KMOD_MODE)) && !(mod & KMOD_LALT);
    if ((mod & KMOD_CTRL) || ((mod & KMOD_ALT) && !altGr))
        return false;
    // A layout's own letters (é on a French key, ü on a German one) have their code point
    // as the key's code, above ASCII; keys without a character are marked as scancodes.
    const bool layoutLetter = sym > SDLK_DELETE && !(sym & SDLK_SCANCODE_MASK);
    return (sym >= SDLK_SPACE && sym < SDLK_DELETE) || layoutLetter ||
           (sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD && sym != SDLK_KP_ENTER);
}

int SdlKeys::pressCode(SDL_Keycode sym, Uint16 mod, int textChar)
{
    if (sym >= SDLK_F1 && sym <= SDLK_F3)
        return KeyCode::kF1 + (sym - SDLK_F1);
    if (sym == SDLK_TAB && (mod & KMOD_SHIFT))
        return KeyCode::kBackTab;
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

// The code of one character of UTF-8 in the current code page, with its length in
// bytes; -1 for none, kNotInPage for a character the page lacks.
int pageChar(const unsigned char* b, int& length)
{
    length = b[0] < 0x80 ? 1 : b[0] >= 0xF0 ? 4 : b[0] >= 0xE0 ? 3 : 2;
    for (int k = 1; k < length; ++k)
        if ((b[k] & 0xC0) != 0x80)
            return -1;
    if (b[0] == 0)
        return -1;
    std::string out, bad;
    if (!CodePage::fromUtf8(std::string(reinterpret_cast<const char*>(b), size_t(length)), CodePage::current(), out,
                            bad))
        return KeyCode::kNotInPage;
    return static_cast<unsigned char>(out[0]);
}

} // namespace

int SdlKeys::textCode(const char* utf8)
{
    auto b = reinterpret_cast<const unsigned char*>(utf8);
    int length = 0;
    int first = pageChar(b, length);
    if (first < 0 || first == KeyCode::kNotInPage)
        return first;
    int second = pageChar(b + length, length);
    return second < 0 || second == KeyCode::kNotInPage ? first : first | second << 8;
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
