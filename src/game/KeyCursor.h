#pragma once

// The keyboard's place on the board, for players without a mouse. Up and down step
// one cell within a column; left and right go to the neighbouring column, whose cells
// sit half a cell higher and lower, and take the one nearer the height the player last
// chose with up or down, so that going sideways zigzags along a row instead of
// drifting up or down the board.
class KeyCursor {
public:
    // Starts near the middle of a board of this size (cells where c + h is even).
    KeyCursor(int columns, int halfRows);

    int column() const { return c_; }
    int halfRow() const { return h_; }

    // Each answers whether the cursor moved; at an edge it stays.
    bool up() { return vertical(2); }
    bool down() { return vertical(-2); }
    bool left() { return sideways(-1); }
    bool right() { return sideways(1); }

private:
    bool vertical(int dh);
    bool sideways(int dc);
    bool onBoard(int c, int h) const { return c >= 0 && c < columns_ && h >= 0 && h < halfRows_; }

    int columns_;
    int halfRows_;
    int c_;
    int h_;
    // The half-row chosen with up and down, which sideways moves stay close to.
    int wanted_;
};
