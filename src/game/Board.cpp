/*
 * Keeps the ball values and removal marks of the grid and works out lines, possible swaps and
 * falls on them. detectLines() marks the balls to remove, the owner empties those cells, and
 * fallAndRefill() closes the gaps one step per pass, telling the listener about each ball so that
 * its picture can follow. Line search and gravity both run from the bottom half-row up and depend
 * on that order. Marks outlast a search, so the owner clears them before the next one.
 */
#include "game/Board.h"

#include <algorithm>

#include "game/DropListener.h"
#include "game/SaveRecord.h"
#include "runtime/Random.h"

namespace {

// The three line directions as (column step, half-row step): vertical, rising right,
// rising left.
constexpr int kDirections[3][2] = {{0, 2}, {1, 1}, {-1, 1}};

// Longest glide of a falling ball, in frames, before the last increment of a pass.
constexpr int kMaxFallSteps = 8;
constexpr int kFirstFallSteps = 3;

}  // namespace

Board::Board(int columns, int halfRows, int kindLimit)
    : columns_(columns),
      halfRows_(halfRows),
      cells_(static_cast<size_t>(columns) * halfRows, kEmpty),
      marks_(static_cast<size_t>(columns) * halfRows, 0),
      kindCounts_(kindLimit, 0) {}

// Cells (1, 1) and (2, 0) exist, while (1, 0) falls between the balls.
bool Board::exists(int c, int h) const { return inRange(c, h) && (c + h) % 2 == 0; }

bool Board::isNeighbour(int c1, int h1, int c2, int h2) {
    // Neighbours in one column lie two half-rows apart, those in adjacent columns one.
    int dc = c2 - c1;
    int dh = h2 - h1;
    return ((dc == 1 || dc == -1) && (dh == 1 || dh == -1)) || (dc == 0 && (dh == 2 || dh == -2));
}

void Board::clearMarks() {
    std::fill(marks_.begin(), marks_.end(), 0);
    markedTotal_ = 0;
}

bool Board::setMark(int c, int h) {
    uint8_t& mark = marks_[index(c, h)];
    if (mark) return false;
    mark = 1;
    return true;
}

void Board::markCounted(int c, int h) {
    // A ball shared by two lines counts once, because setMark() refuses it the second time.
    if (setMark(c, h)) {
        kindCounts_[cell(c, h)] += 1;
        markedTotal_ += 1;
    }
}

bool Board::pairHolds(int c, int h, int dc1, int dh1, int dc2, int dh2, int v) const {
    return inRange(c + dc1, h + dh1) && inRange(c + dc2, h + dh2) && cell(c + dc1, h + dh1) == v &&
           cell(c + dc2, h + dh2) == v;
}

bool Board::endsLineFromBelow(int c, int h, int k) const {
    // For the cell (4, 4) the pairs are (3, 3) with (2, 2), (4, 2) with (4, 0), and (5, 3) with
    // (6, 2).
    return pairHolds(c, h, -1, -1, -2, -2, k) || pairHolds(c, h, 0, -2, 0, -4, k) ||
           pairHolds(c, h, 1, -1, 2, -2, k);
}

int Board::detectLines(int limit, const std::function<bool(int c, int h)>& busy) {
    // The marks themselves are left alone, so a cell still marked from before would not be counted
    // again.
    markedTotal_ = 0;
    std::fill(kindCounts_.begin(), kindCounts_.end(), 0);
    for (int h = 0; h < halfRows_; ++h) {
        // Once a line is found the scan runs on to the top, so that one search marks the lines
        // above as well.
        if (h >= limit && markedTotal_ == 0) break;
        for (int c = 0; c < columns_; ++c) {
            if (!exists(c, h)) continue;
            int v = cell(c, h);
            if (v < 0 || busy(c, h)) {
                // The rest of this half-row is still searched; the next one ends the scan unless a
                // line has turned up.
                limit = h;
                continue;
            }
            if (v == kStone) continue;
            // Each line is tested centred on (c, h): the triples of a longer line overlap.
            auto testLine = [&](int dc, int dh) {
                // Four equal balls on half-rows 2, 4, 6 and 8 of a column are all marked, through
                // the centres 4 and 6.
                int ac = c - dc, ah = h - dh, bc = c + dc, bh = h + dh;
                if (cell(ac, ah) == v && cell(bc, bh) == v && !busy(ac, ah) && !busy(bc, bh)) {
                    markCounted(ac, ah);
                    markCounted(c, h);
                    markCounted(bc, bh);
                }
            };
            // These guards keep both ends of the tested line inside the grid, as cell() does not
            // check its arguments.
            bool diagonalFits = h >= 1 && h <= halfRows_ - 2 && c >= 1 && c <= columns_ - 2;
            if (diagonalFits) testLine(1, 1);
            if (h >= 2 && h <= halfRows_ - 3) testLine(0, 2);
            if (diagonalFits) testLine(-1, 1);
        }
    }
    kindsMarked_ = static_cast<int>(
        std::count_if(kindCounts_.begin(), kindCounts_.end(), [](int32_t n) { return n > 0; }));
    return markedTotal_;
}

bool Board::arrivalMakesLine(int c, int h, int fromC, int fromH, int v) const {
    for (const auto& d : kDirections) {
        // The arriving ball may be the last, the middle or the first of the three, hence the
        // starts -2, -1 and 0.
        for (int first = -2; first <= 0; ++first) {
            bool usable = true;
            bool others = true;
            for (int i = first; i < first + 3 && usable; ++i) {
                // The board is not swapped yet. The cell the ball comes from will hold the other
                // ball, so no line may use it, and the cell at i = 0 counts as v whatever it holds
                // now.
                int tc = c + i * d[0], th = h + i * d[1];
                if (!inRange(tc, th) || (tc == fromC && th == fromH)) usable = false;
                else if (i != 0 && cell(tc, th) != v) others = false;
            }
            if (usable && others) return true;
        }
    }
    return false;
}

bool Board::swapWorks(int c1, int h1, int c2, int h2) const {
    if (!inRange(c2, h2) || cell(c2, h2) == kStone) return false;
    int v1 = cell(c1, h1), v2 = cell(c2, h2);
    // It is enough that one of the two balls makes a line where it arrives.
    return arrivalMakesLine(c2, h2, c1, h1, v1) || arrivalMakesLine(c1, h1, c2, h2, v2);
}

int Board::countMoves(lang::Random& random) {
    moveCount_ = 0;
    for (int h = 0; h < halfRows_; ++h) {
        for (int c = 0; c < columns_; ++c) {
            if (!exists(c, h) || cell(c, h) == kStone) continue;
            // Every neighbour pair is tried once, from its lower cell.
            const int partners[3][2] = {{c + 1, h + 1}, {c - 1, h + 1}, {c, h + 2}};
            for (const auto& p : partners) {
                if (!swapWorks(c, h, p[0], p[1])) continue;
                // The first find is taken without a draw, so the hint is valid whenever the count
                // is above 0. With no move at all the old hint stays.
                if (moveCount_ == 0 || random.nextInt(10) == 0) {
                    hint_[0] = c;
                    hint_[1] = h;
                    hint_[2] = p[0];
                    hint_[3] = p[1];
                }
                moveCount_ += 1;
                // The cell has been counted, so its remaining partners are not tried.
                break;
            }
        }
    }
    return moveCount_;
}

int Board::markStones() {
    // Using setMark() instead of markCounted() leaves the marked total and the counts per kind as
    // they are.
    int count = 0;
    for (int c = 0; c < columns_; ++c)
        for (int h = 0; h < halfRows_; ++h)
            if (exists(c, h) && cell(c, h) == kStone && setMark(c, h)) ++count;
    return count;
}

int Board::markBottomRow() {
    int count = 0;
    // Half-row 0 has cells in the even columns only. They are marked whatever they hold.
    for (int c = 0; c < columns_; c += 2)
        if (setMark(c, 0)) ++count;
    return count;
}

Board::Pass Board::fallAndRefill(DropListener& listener, bool noStones) {
    // Cells vacated by the last pass open up now, so a gap climbs one half-row per pass.
    std::replace(cells_.begin(), cells_.end(), kVacated, kEmpty);
    Pass pass{halfRows_ - 1, false};
    int steps = kFirstFallSteps;
    for (int h = 0; h <= halfRows_ - 2; ++h) {
        for (int c = 0; c < columns_; ++c) {
            if (!exists(c, h)) continue;
            steps = std::min(steps, kMaxFallSteps);
            // Even half-rows take their ball from the right, odd ones from the left.
            int sourceC = h % 2 == 0 ? c + 1 : c - 1;
            // A ball zigzags within one pair of columns, for example from (1, 3) to (0, 2), then
            // (1, 1), then (0, 0). Each cell therefore feeds a single cell below it.
            int sourceH = h + 1;
            if (cell(c, h) != kEmpty || !exists(sourceC, sourceH) || cell(sourceC, sourceH) == kEmpty)
                continue;
            setCell(c, h, cell(sourceC, sourceH));
            // Vacated, not empty, so that nothing falls into it until the next pass.
            setCell(sourceC, sourceH, kVacated);
            listener.ballFell(c, h, sourceC, sourceH, steps);
            // The next ball to fall glides one frame longer, from 3 up to 8, so the balls of a
            // pass do not all land together.
            if (!noStones) steps += 1;
            // Since h only grows, the lowest fall alone sets the limit. A first fall into half-row
            // 5 gives 3, where detectLines() stops if it has found no line below.
            if (h < pass.limit) pass.limit = h - 2;
            pass.moved = true;
        }
    }
    int top = halfRows_ - 1;
    for (int c = 1; c < columns_; c += 2) {
        // A top cell vacated in this very pass is not empty yet and gets its new ball in the next
        // one.
        if (exists(c, top) && cell(c, top) == kEmpty) {
            setCell(c, top, listener.ballEntered(c, top, steps));
            pass.moved = true;
        }
    }
    return pass;
}

// read() takes the values back in exactly this order, so the two must change together.
void Board::write(SaveRecord& out) const {
    out.putInt(columns_);
    out.putInt(halfRows_);
    out.putInt(static_cast<int>(kindCounts_.size()));
    for (int32_t value : cells_) out.putInt(value);
    for (uint8_t mark : marks_) out.putBool(mark != 0);
    for (int32_t count : kindCounts_) out.putInt(count);
    for (int value : {markedTotal_, kindsMarked_, moveCount_, hint_[0], hint_[1], hint_[2], hint_[3]}) out.putInt(value);
}

bool Board::read(SaveRecord& in, std::string& why) {
    const int columns = in.getInt(1, 1 << 12), halfRows = in.getInt(1, 1 << 12);
    const int kinds = in.getInt(1, 1 << 12);
    if (!in.ok()) {
        why = in.why();
        return false;
    }
    if (columns != columns_ || halfRows != halfRows_) {
        why = "for a board of " + std::to_string(columns) + " x " + std::to_string(halfRows) +
              " cells, and the data file's has " + std::to_string(columns_) + " x " + std::to_string(halfRows_);
        return false;
    }
    // A record with fewer kinds is accepted, and the counts it lacks become 0. Entry 0 belongs to
    // the stones, so the message names one less.
    if (kinds > static_cast<int>(kindCounts_.size())) {
        why = "for " + std::to_string(kinds - 1) + " kinds of ball, and the data file has " +
              std::to_string(kindCounts_.size() - 1);
        return false;
    }
    // Everything is read into a copy, which replaces this board only when the whole record was
    // good.
    Board kept = *this;
    for (int32_t& value : kept.cells_) value = in.getInt(kVacated, kinds - 1);
    for (uint8_t& mark : kept.marks_) mark = in.getBool() ? 1 : 0;
    std::fill(kept.kindCounts_.begin(), kept.kindCounts_.end(), 0);
    for (int k = 0; k < kinds; ++k) kept.kindCounts_[k] = in.getInt(0, columns * halfRows);
    kept.markedTotal_ = in.getInt(0, columns * halfRows);
    kept.kindsMarked_ = in.getInt(0, kinds);
    kept.moveCount_ = in.getInt(0, columns * halfRows);
    // Even entries are columns and odd ones half-rows; -1 stands for a hint that was never set.
    for (int i = 0; i < 4; ++i) kept.hint_[i] = in.getInt(-1, i % 2 == 0 ? columns - 1 : halfRows - 1);
    if (!in.ok()) {
        why = in.why();
        return false;
    }
    *this = std::move(kept);
    return true;
}
