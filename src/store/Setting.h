#pragma once

#include <string>
#include <string_view>

// One value the game keeps between runs: its name in the store, what it reads as
// while nothing is stored, and what it is in the player's words (for saying what was
// not saved). Every place that reads or writes a setting names it from here, so that
// a misspelt name cannot quietly start a second setting.
struct Setting {
    const char* name;
    int fallback;
    const char* words;
};

namespace settings {

inline constexpr Setting kEasy{"EASY", 0, "the difficulty"};
// Volumes 0 to 255.
inline constexpr Setting kEffectsVolume{"VOLUMEFX", 255, "the effects volume"};
inline constexpr Setting kMusicVolume{"VOLUMEMUSIC", 255, "the music volume"};
// Its fallback is only the usual one: a 24-bit screen starts full screen.
inline constexpr Setting kFullScreen{"FULLSCREEN", 0, "the full-screen choice"};
// How the picture grows with the window: kScaleSharp, kScaleFill, or anything else for
// what suits the screen.
inline constexpr Setting kScaleMode{"SCALEMODE", 0, "how the picture fills the window"};
inline constexpr int kScaleSharp = 1;
inline constexpr int kScaleFill = 2;
// The window as the player last left it: its size as a whole factor of 640 x 480 (0:
// none kept), and whether it was maximised.
inline constexpr Setting kWindowScale{"WINDOWSCALE", 0, "the window's size"};
inline constexpr Setting kWindowMaximised{"WINDOWMAXIMISED", 0, "whether the window was maximised"};
// The sound output's buffer; -1 lets the sound system choose.
inline constexpr Setting kMixBuffer{"MIXBUFFER", -1, "the sound buffer's length"};
inline constexpr Setting kShowLink{"SHOWLINK", 1, "whether the web link is shown"};
inline constexpr Setting kCredits{"CREDITS", 0, "the credits"};
// A text: the address the web-link button opens.
inline constexpr const char* kVisitUrl = "VISITURL";

// A stored value's name in the player's words: "the effects volume" for VOLUMEFX;
// a name the game does not know as a setting (a picture's replacement, say) is
// "the setting NAME".
inline std::string inWords(std::string_view name)
{
    auto same = [&](std::string_view known) {
        if (known.size() != name.size())
            return false;
        for (std::size_t i = 0; i < known.size(); ++i)
            if ((name[i] >= 'a' && name[i] <= 'z' ? name[i] - 'a' + 'A' : name[i]) != known[i])
                return false;
        return true;
    };
    for (const Setting* s : {&kEasy, &kEffectsVolume, &kMusicVolume, &kFullScreen, &kScaleMode, &kWindowScale,
                             &kWindowMaximised, &kMixBuffer, &kShowLink, &kCredits})
        if (same(s->name))
            return s->words;
    if (same(kVisitUrl))
        return "the web address";
    return "the setting " + std::string(name);
}

} // namespace settings
