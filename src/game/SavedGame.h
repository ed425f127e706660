#pragma once

#include <string>
#include <utility>
#include <vector>

class BoardView;
class PlayScreen;
class PlayState;

// A game left during play, as the settings store keeps it until a later run continues
// it: four entries whose names begin with SAVEDGAME, each framed with the format version
// and a checksum. Together they hold everything the next frames depend on: the play
// state, the frame count the pictures animate by and the popups (SAVEDGAME), the board's
// values (SAVEDGAMEBOARD), every ball's picture, resting or flying (SAVEDGAMEBALLS), and
// the random generator (SAVEDGAMERANDOM).
class SavedGame {
public:
    static constexpr const char* kPrefix = "SAVEDGAME";
    using Entries = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

    struct Parts {
        PlayState& play;
        BoardView& view;
        PlayScreen& screen;
    };

    // The entries of the game as it stands, left paused.
    static Entries write(const Parts& game, int animationFrame);
    // Reads the entries and, with `take`, puts the game into the parts: all of it, or
    // nothing when it cannot be read. Answers why not, in words that follow "the kept
    // game is ...", or nothing when it reads.
    static std::string read(const Entries& entries, const Parts& game, int& animationFrame, bool take);
};
