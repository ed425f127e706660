/*
 * Keeps the cursor on existing cells by changing column and half-row together on sideways moves.
 */
#include "game/KeyCursor.h"

#include <cstdlib>

KeyCursor::KeyCursor(int columns, int halfRows) : columns_(columns), halfRows_(halfRows) {
    c_ = columns > 0 ? (columns - 1) / 2 : 0;
    h_ = halfRows > 0 ? (halfRows - 1) / 2 : 0;
    // Cells exist only where c + h is even: 8 columns and 5 half-rows give (3, 2), which is moved
    // to (3, 3).
    if ((c_ + h_) % 2 != 0) h_ = h_ + 1 < halfRows ? h_ + 1 : h_ - 1;
    if (h_ < 0) h_ = 0;
    wanted_ = h_;
}

bool KeyCursor::vertical(int dh) {
    if (!onBoard(c_, h_ + dh)) return false;
    h_ += dh;
    wanted_ = h_;
    return true;
}

bool KeyCursor::sideways(int dc) {
    int c = c_ + dc;
    bool lower = onBoard(c, h_ - 1);
    bool upper = onBoard(c, h_ + 1);
    if (!lower && !upper) return false;
    // Equally near, the lower one: the board is filled from the bottom.
    bool takeUpper = upper && (!lower || std::abs(h_ + 1 - wanted_) < std::abs(h_ - 1 - wanted_));
    c_ = c;
    h_ += takeUpper ? 1 : -1;
    return true;
}
