#include "platform/SdlKeys.h"

#include "platform/CodePage.h"
#include "platform/KeyCode.h"

#include <gtest/gtest.h>

using platform::CodePage;
using platform::KeyCode;
using platform::SdlKeys;

// Presses that come without a text event (no input method, or keys that type
// nothing) still give the codes the game compares against.
TEST(KeyTranslationTest, PressCodesWithAndWithoutText)
{
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        int text;
        int expected;
    };
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, 'a', 'a'},
        {SDLK_a, KMOD_LSHIFT, 'A', 'A'},
        {SDLK_a, KMOD_NONE, -1, 'a'},
        {SDLK_a, KMOD_LSHIFT, -1, 'A'},
        {SDLK_a, KMOD_CAPS, -1, 'A'},
        {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, -1, 'a'},
        {SDLK_c, KMOD_LCTRL, -1, 3},
        {SDLK_1, KMOD_LSHIFT, '!', '!'},
        {SDLK_e, KMOD_NONE, 0xE9, 0xE9},
        {SDLK_l, KMOD_RALT, KeyCode::kNotInPage, KeyCode::kNotInPage},
        {SDLK_ESCAPE, KMOD_NONE, -1, 27},
        {SDLK_RETURN, KMOD_NONE, -1, 13},
        {SDLK_KP_ENTER, KMOD_NONE, -1, 13},
        {SDLK_BACKSPACE, KMOD_NONE, -1, 8},
        {SDLK_LEFT, KMOD_NONE, -1, 37},
        {SDLK_DOWN, KMOD_NONE, -1, 40},
        {SDLK_F1, KMOD_NONE, -1, 1112},
        {SDLK_F2, KMOD_LSHIFT, -1, 1113},
        {SDLK_F4, KMOD_NONE, -1, 115},
        {SDLK_LSHIFT, KMOD_LSHIFT, -1, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeys::pressCode(c.sym, c.mod, c.text), c.expected) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
}

TEST(KeyTranslationTest, ReleasesCarryTheKeyNumber)
{
    struct Case {
        SDL_Keycode sym;
        int expected;
    };
    const Case cases[] = {{SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_F1, 112}, {SDLK_F12, 123},
                          {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_RIGHT, 39}, {SDLK_KP_5, 101},
                          {SDLK_MINUS, 189}, {SDLK_APPLICATION, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeys::virtualKey(c.sym), c.expected) << SDL_GetKeyName(c.sym);
}

// A text event's character is taken in the code page of the game's texts, so that a
// Polish player's ł is the ł the Polish texts draw; a character the page lacks is said to
// be one, not taken for the key's plain letter.
TEST(KeyTranslationTest, TextIsTakenInTheCodePageOfTheTexts)
{
    struct Case {
        int page;
        const char* utf8;
        int expected;
    };
    const Case cases[] = {
        {CodePage::kWestern, "a", 'a'},
        {CodePage::kWestern, "\xC3\xA9", 0xE9},
        {CodePage::kWestern, "\xC2\xA0", 0xA0},
        {CodePage::kWestern, "\xE2\x82\xAC", 0x80},
        {CodePage::kWestern, "\xC2\xB4" "a", 0xB4 | 'a' << 8},
        {CodePage::kWestern, "\xC5\x82", KeyCode::kNotInPage},
        {CodePage::kWestern, "\xD0\x96", KeyCode::kNotInPage},
        {CodePage::kCentral, "\xC5\x82", 0xB3},
        {CodePage::kCentral, "\xC5\xBB", 0xAF},
        {CodePage::kCentral, "\xC3\xA8", KeyCode::kNotInPage},
        {CodePage::kWestern, "", -1},
        {CodePage::kWestern, "\xC3", -1},
    };
    const int before = CodePage::current();
    for (const Case& c : cases) {
        CodePage::set(c.page);
        EXPECT_EQ(SdlKeys::textCode(c.utf8), c.expected) << c.utf8 << " in " << c.page;
    }
    CodePage::set(before);
}

// Whether a press waits for its text event: keys of a layout's own letters and AltGr do,
// Ctrl and the left Alt (the desktop's shortcuts) and keys without a character do not.
TEST(KeyTranslationTest, LayoutLettersAndAltGrGiveText)
{
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool gives;
    };
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, true},        {SDLK_a, KMOD_LSHIFT, true},  {0xE9, KMOD_NONE, true},
        {0x142, KMOD_RSHIFT, true},       {SDLK_l, KMOD_RALT, true},    {SDLK_l, KMOD_MODE, true},
        {SDLK_l, KMOD_LALT, false},       {SDLK_l, KMOD_LCTRL, false},  {SDLK_l, KMOD_LCTRL | KMOD_RALT, false},
        {SDLK_LEFT, KMOD_NONE, false},    {SDLK_F5, KMOD_NONE, false},  {SDLK_DELETE, KMOD_NONE, false},
        {SDLK_KP_1, KMOD_NONE, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeys::givesText(c.sym, c.mod), c.gives) << c.sym << " mod " << c.mod;
}
