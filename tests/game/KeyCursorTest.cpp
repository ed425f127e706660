/*
 * Walks a key cursor over a board whose neighbouring columns are offset by half a row, and checks
 * the cell it ends on. Each table row spells its moves as letters, which press() turns into calls
 * on a fresh cursor. A second test uses a tiny board to check what the moves return, which press()
 * ignores.
 */
#include "game/KeyCursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Moves given as letters: u d l r.
void press(KeyCursor& cursor, const std::string& keys) {
    for (char k : keys) {
        switch (k) {
        case 'u': cursor.up(); break;
        case 'd': cursor.down(); break;
        case 'l': cursor.left(); break;
        case 'r': cursor.right(); break;
        }
    }
}

struct Case {
    const char* what;
    const char* keys;
    int c, h;
};

// The game's board: 8 columns, 18 half-rows; the cursor starts at (3, 9).
const Case kCases[] = {
    {"starts near the middle on a cell", "", 3, 9},
    {"up and down step a whole cell", "u", 3, 11},
    {"", "dd", 3, 5},
    {"sideways takes the lower of two equally near cells", "r", 4, 8},
    {"and comes back to the row it left", "rr", 5, 9},
    {"", "rl", 3, 9},
    {"left and right undo each other", "lr", 3, 9},
    {"stops at the top", "uuuuuuuu", 3, 17},
    {"stops at the bottom", "dddddddd", 3, 1},
    {"stops at the left edge", "llll", 0, 8},
    {"stops at the right edge", "rrrrrrr", 7, 9},
    {"next to the bottom, sideways goes down to it", "ddddr", 4, 0},
    {"from the bottom, to the only neighbour there", "ddddrr", 5, 1},
    {"and so zigzags along the bottom", "ddddrrr", 6, 0},
    {"the height chosen last is the one kept", "urrrr", 7, 11},
};

TEST(KeyCursor, MovesOverTheCellsOfTheBoard) {
    for (const Case& t : kCases) {
        KeyCursor cursor(8, 18);
        press(cursor, t.keys);
        EXPECT_EQ(cursor.column(), t.c) << t.what << " (" << t.keys << ")";
        EXPECT_EQ(cursor.halfRow(), t.h) << t.what << " (" << t.keys << ")";
        // Only cells with an even sum exist, so up and down change the half-row by 2 and a
        // sideways step changes it by 1. For "urrrr" the path is (3, 11), (4, 10), (5, 11), (6,
        // 10), (7, 11).
        EXPECT_EQ((cursor.column() + cursor.halfRow()) % 2, 0) << "not a cell: " << t.keys;
    }
}

TEST(KeyCursor, AnswersWhetherItMoved) {
    // A 2 by 2 board has just the cells (0, 0) and (1, 1), so right is the one move possible from
    // the start, and it must change the half-row too.
    KeyCursor cursor(2, 2);
    EXPECT_EQ(cursor.column(), 0);
    EXPECT_EQ(cursor.halfRow(), 0);
    EXPECT_FALSE(cursor.up());
    EXPECT_FALSE(cursor.left());
    EXPECT_TRUE(cursor.right());
    EXPECT_EQ(cursor.halfRow(), 1);
    EXPECT_FALSE(cursor.right());
}

}  // namespace
