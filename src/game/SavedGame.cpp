/*
 * Turns a running game into four framed entries and back. Writing lets the play state, the popups
 * and the board view put their numbers into separate records; reading finds the records by name
 * and goes through them in a checking pass, then, if asked, in a taking pass. The numbers carry no
 * labels, so both directions must keep the same order.
 */
#include "game/SavedGame.h"

#include <climits>

#include "game/Board.h"
#include "game/BoardView.h"
#include "game/PlayScreen.h"
#include "game/PlayState.h"
#include "game/SaveRecord.h"

namespace {

// The names must begin with kPrefix, by which the canvas reads, takes and removes them as one
// group.
constexpr const char* kPlayEntry = "SAVEDGAME";
constexpr const char* kBoardEntry = "SAVEDGAMEBOARD";
constexpr const char* kBallsEntry = "SAVEDGAMEBALLS";
constexpr const char* kRandomEntry = "SAVEDGAMERANDOM";

// Names compare without regard to case, as the store's do.
bool sameName(const std::string& a, const char* b) {
    // Only `a` is folded, so `b` must already be in capitals.
    std::string folded = a;
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded == b;
}

}  // namespace

SavedGame::Entries SavedGame::write(const Parts& game, int animationFrame) {
    SaveRecord play, board, balls, numbers;
    game.play.write(play);
    // The frame count stands between the play state and the popups, and read expects it there.
    play.putInt(animationFrame);
    game.screen.writePopups(play);
    game.view.write(board, balls, numbers);
    return {{kPlayEntry, play.framed()},
            {kBoardEntry, board.framed()},
            {kBallsEntry, balls.framed()},
            {kRandomEntry, numbers.framed()}};
}

std::string SavedGame::read(const Entries& entries, const Parts& game, int& animationFrame, bool take) {
    std::vector<SaveRecord> records;
    // This order fixes the indexes used below: 0 play, 1 board, 2 balls, 3 random numbers.
    for (const char* name : {kPlayEntry, kBoardEntry, kBallsEntry, kRandomEntry}) {
        const Entries::value_type* found = nullptr;
        // The search does not stop at a match, so of two entries with the same name the later one
        // counts.
        for (const auto& entry : entries)
            if (sameName(entry.first, name)) found = &entry;
        if (!found) return std::string("incomplete: it has no ") + name;
        records.emplace_back(found->second);
        if (!records.back().ok()) return records.back().why() + " (" + name + ")";
    }
    // Everything is read once only to check it; a second time, from the start, to take it.
    for (const bool taking : {false, true}) {
        if (taking && !take) break;
        // Reading moves a record's position, so each pass works on fresh copies.
        std::vector<SaveRecord> pass = records;
        // The board first: a board that does not fit says so before its cells are looked at.
        std::string why;
        if (!game.view.read(pass[1], pass[2], pass[3], why, taking)) return why;
        SaveRecord& play = pass[0];
        Board* board = game.view.board();
        // Read into a copy: the live play state is replaced only after the popups and the end of
        // the record have been checked too.
        PlayState kept = game.play;
        const bool playRead =
            kept.read(play, [board](PlayState::Cell cell) { return board->exists(cell.c, cell.h); });
        const int frame = play.getInt(INT_MIN, INT_MAX);
        if (!playRead || !game.screen.readPopups(play, taking) || !play.finished())
            return (play.ok() ? std::string("damaged") : play.why()) + " (" + kPlayEntry + ")";
        if (taking) {
            game.play = kept;
            animationFrame = frame;
        }
    }
    return "";
}
