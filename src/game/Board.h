#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lang {
class Random;
}

class DropListener;
class SaveRecord;

// The hexagonal grid of ball values and removal marks, without any sprite.
// A cell is (column c, half-row h) and exists only where c + h is even; h = 0 is the
// bottom. Values: -2 vacated in this gravity pass, -1 empty, 0 stone, 1.. a ball kind.
class Board {
public:
    static constexpr int kVacated = -2;
    static constexpr int kEmpty = -1;
    static constexpr int kStone = 0;

    // The outcome of one gravity and refill pass.
    struct Pass {
        int limit;   // lowest half-row worth a line search (lower rows cannot have changed)
        bool moved;  // a ball fell or entered
    };

    Board(int columns, int halfRows, int kindLimit);

    int columns() const { return columns_; }
    int halfRows() const { return halfRows_; }

    // Inside the index ranges and on the hexagonal lattice.
    bool exists(int c, int h) const;
    int cell(int c, int h) const { return cells_[index(c, h)]; }
    void setCell(int c, int h, int value) { cells_[index(c, h)] = value; }

    bool marked(int c, int h) const { return marks_[index(c, h)] != 0; }
    void clearMark(int c, int h) { marks_[index(c, h)] = 0; }
    // Clears every mark and the marked total; the per-kind counts stay.
    void clearMarks();
    void clearMarkedTotal() { markedTotal_ = 0; }
    int markedTotal() const { return markedTotal_; }
    int kindsMarked() const { return kindsMarked_; }
    int kindCount(int kind) const { return kindCounts_[kind]; }

    static bool isNeighbour(int c1, int h1, int c2, int h2);

    // Whether kind k at (c, h) would end a line of three coming up from below: the
    // test a fresh fill uses, which looks only at the cells filled before this one.
    bool endsLineFromBelow(int c, int h, int k) const;

    // Marks every ball standing in a line of three or more. Until a line is found the
    // scan stops at `limit` and at the first half-row holding an empty, vacated or busy
    // ball; `busy` tells whether the ball of a cell is still on its way.
    int detectLines(int limit, const std::function<bool(int c, int h)>& busy);

    // Counts the cells from which a swap up-right, up-left or upward makes a line (each
    // cell counts once), and keeps one of those swaps as the hint: the first found,
    // replaced by each later one with a chance of 1 in 11 drawn from `random`.
    int countMoves(lang::Random& random);
    int moveCount() const { return moveCount_; }
    int hintC1() const { return hint_[0]; }
    int hintH1() const { return hint_[1]; }
    int hintC2() const { return hint_[2]; }
    int hintH2() const { return hint_[3]; }

    // Marks for a dead board; these marks neither score nor count towards a level.
    int markStones();
    int markBottomRow();

    // One pass of zigzag gravity and refill of the odd columns' top cells. With
    // `noStones` every fall glides in the same short time.
    Pass fallAndRefill(DropListener& listener, bool noStones);

    // Every value, mark and count, and the hint, for a game kept for the next run.
    void write(SaveRecord& out) const;
    // A board write() kept, into this one; false, with this board unchanged and `why`
    // said, when the record is bad or the board does not fit this one: another size, or
    // a kind of ball beyond this board's kinds.
    bool read(SaveRecord& in, std::string& why);

private:
    int index(int c, int h) const { return c * halfRows_ + h; }
    bool inRange(int c, int h) const { return c >= 0 && c < columns_ && h >= 0 && h < halfRows_; }
    bool setMark(int c, int h);
    void markCounted(int c, int h);
    // Whether the two cells (c + dc1, h + dh1) and (c + dc2, h + dh2) both hold kind v
    // and lie inside the grid.
    bool pairHolds(int c, int h, int dc1, int dh1, int dc2, int dh2, int v) const;
    bool swapWorks(int c1, int h1, int c2, int h2) const;
    bool arrivalMakesLine(int c, int h, int fromC, int fromH, int v) const;

    int columns_;
    int halfRows_;
    std::vector<int32_t> cells_;
    std::vector<uint8_t> marks_;
    std::vector<int32_t> kindCounts_;
    int markedTotal_ = 0;
    int kindsMarked_ = 0;
    int moveCount_ = 0;
    int hint_[4] = {-1, -1, -1, -1};
};
