#include "platform/SdlKeys.h"

#include <gtest/gtest.h>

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

TEST(KeyTranslationTest, TextIsTakenAsLatin1)
{
    EXPECT_EQ(SdlKeys::textCode("a"), 'a');
    EXPECT_EQ(SdlKeys::textCode("\xC3\xA9"), 0xE9);
    EXPECT_EQ(SdlKeys::textCode("\xC2\xA0"), 0xA0);
    EXPECT_EQ(SdlKeys::textCode("\xC2\xB4" "a"), 0xB4 | 'a' << 8) << "two characters: the second in the high byte";
    EXPECT_EQ(SdlKeys::textCode("\xE2\x82\xAC"), -1) << "the euro sign has no 8-bit code here";
    EXPECT_EQ(SdlKeys::textCode(""), -1);
}
