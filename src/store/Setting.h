#pragma once

// One value the game keeps between runs: its name in the store and what it reads as
// while nothing is stored. Every place that reads or writes a setting names it from
// here, so that a misspelt name cannot quietly start a second setting.
struct Setting {
    const char* name;
    int fallback;
};

namespace settings {

inline constexpr Setting kEasy{"EASY", 0};
// Volumes 0 to 255.
inline constexpr Setting kEffectsVolume{"VOLUMEFX", 255};
inline constexpr Setting kMusicVolume{"VOLUMEMUSIC", 255};
// Its fallback is only the usual one: a 24-bit screen starts full screen.
inline constexpr Setting kFullScreen{"FULLSCREEN", 0};
// How the picture grows with the window: kScaleSharp, kScaleFill, or anything else for
// what suits the screen.
inline constexpr Setting kScaleMode{"SCALEMODE", 0};
inline constexpr int kScaleSharp = 1;
inline constexpr int kScaleFill = 2;
// The window as the player last left it: its size as a whole factor of 640 x 480 (0:
// none kept), and whether it was maximised.
inline constexpr Setting kWindowScale{"WINDOWSCALE", 0};
inline constexpr Setting kWindowMaximised{"WINDOWMAXIMISED", 0};
// The sound output's buffer; -1 lets the sound system choose.
inline constexpr Setting kMixBuffer{"MIXBUFFER", -1};
inline constexpr Setting kShowLink{"SHOWLINK", 1};
inline constexpr Setting kCredits{"CREDITS", 0};
// A text: the address the web-link button opens.
inline constexpr const char* kVisitUrl = "VISITURL";

} // namespace settings
