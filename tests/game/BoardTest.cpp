/*
 * Checks the rules of the ball board: which cells exist, which balls form lines, which swaps count
 * as moves, and how balls fall and refill. Columns are staggered, so the cell above another is two
 * half-rows up and a diagonal neighbour is one column and one half-row away. Tests draw a board
 * with boardFrom() or start from distinctBoard(), where nothing lines up, and plant a few balls.
 * Line detection leaves marks and counts on the board that are read afterwards, while falling
 * reports to a Recorder, whose lists keep the order of the calls.
 */
#include "game/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/DropListener.h"
#include "runtime/Random.h"

namespace {

// A board drawn as text, top half-row first. Each cell is one character at its column:
// a digit or letter is a ball kind (a = 10, b = 11...), 'S' a stone, '-' empty; the
// positions that hold no cell are blanks.
Board boardFrom(const std::vector<std::string>& rowsTopDown, int kindLimit = 40) {
    int halfRows = static_cast<int>(rowsTopDown.size());
    int columns = static_cast<int>(rowsTopDown[0].size());
    Board board(columns, halfRows, kindLimit);
    for (int h = 0; h < halfRows; ++h) {
        const std::string& row = rowsTopDown[halfRows - 1 - h];
        for (int c = 0; c < columns; ++c) {
            if (!board.exists(c, h)) continue;
            // 'S' and '-' are picked out before the arithmetic, which would otherwise turn them
            // into numbers. '7' gives 7 and 'c' gives 12.
            char ch = row[c];
            int v = ch == 'S' ? Board::kStone
                  : ch == '-' ? Board::kEmpty
                  : ch >= 'a' ? ch - 'a' + 10
                              : ch - '0';
            board.setCell(c, h, v);
        }
    }
    return board;
}

// Every cell a kind of its own, so that nothing lines up unless a test puts it there.
Board distinctBoard(int columns, int halfRows) {
    Board board(columns, halfRows, 1000);
    // The formula gives a different number per cell, for example 100 + 1 * 10 + 5 = 115 for (1, 5)
    // on ten half-rows. All of them are at least 100, so the small kinds that tests plant never
    // match the filling.
    for (int c = 0; c < columns; ++c)
        for (int h = 0; h < halfRows; ++h)
            if (board.exists(c, h)) board.setCell(c, h, 100 + c * halfRows + h);
    return board;
}

bool nothingBusy(int, int) { return false; }

std::vector<std::pair<int, int>> markedCells(const Board& board) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < board.columns(); ++c)
        for (int h = 0; h < board.halfRows(); ++h)
            if (board.exists(c, h) && board.marked(c, h)) cells.emplace_back(c, h);
    return cells;
}

using Cells = std::vector<std::pair<int, int>>;

}  // namespace

TEST(Board, CellsExistWhereColumnAndHalfRowHaveTheSameParity) {
    Board board(4, 6, 7);
    EXPECT_TRUE(board.exists(0, 4));   // top of an even column
    EXPECT_FALSE(board.exists(0, 5));
    EXPECT_TRUE(board.exists(1, 5));   // top of an odd column
    // In this and the next two cases column and half-row have the same parity, so only the range
    // check can reject them: columns end at 3 and half-rows at 5.
    EXPECT_FALSE(board.exists(4, 0));
    EXPECT_FALSE(board.exists(-1, 1));
    EXPECT_FALSE(board.exists(1, 7));
}

TEST(Board, NeighboursAreTheSixSurroundingCells) {
    EXPECT_TRUE(Board::isNeighbour(2, 2, 3, 3));
    EXPECT_TRUE(Board::isNeighbour(2, 2, 1, 1));
    EXPECT_TRUE(Board::isNeighbour(2, 2, 2, 4));
    EXPECT_TRUE(Board::isNeighbour(2, 2, 2, 0));
    EXPECT_FALSE(Board::isNeighbour(2, 2, 2, 2));
    EXPECT_FALSE(Board::isNeighbour(2, 2, 4, 2));
    EXPECT_FALSE(Board::isNeighbour(2, 2, 3, 5));
}

TEST(Board, FillRuleLooksOnlyAtTheThreeLinesEndingFromBelow) {
    Board board = boardFrom({
        " 5 6",
        "1 4 ",
        " 3 5",
        "1 2 ",
        " 1 2",
        "1 2 ",
    });
    EXPECT_TRUE(board.endsLineFromBelow(0, 4, 1));   // vertical (0,0) (0,2)
    EXPECT_FALSE(board.endsLineFromBelow(0, 4, 2));
    // (2,2) itself holds a 2. The kind is passed in, so the question is whether a 1 would end a
    // line there, whatever the cell holds now.
    EXPECT_TRUE(board.endsLineFromBelow(2, 2, 1));   // rising right (0,0) (1,1)
    EXPECT_TRUE(board.endsLineFromBelow(1, 3, 2));   // rising left (3,1) (2,2)
    EXPECT_FALSE(board.endsLineFromBelow(3, 5, 4));  // (2,4) is 4 but (1,3) is 3
}

TEST(Board, DetectLinesMarksLongLinesAndCrossesOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int marked;
        int kinds;
    };
    // In the second case (2,2), (2,4), (2,6) stand upright and (1,3), (2,4), (3,5) rise to the
    // right. They share (2,4), which counts once, so 5 balls are marked and not 6.
    const Case cases[] = {
        {"a vertical line of five",
         {"      ",
          "  1   ",
          "      ",
          "  1   ",
          "      ",
          "  1   ",
          "      ",
          "  1   ",
          "      ",
          "  1   "},
         5, 1},
        {"two lines of three sharing a ball",
         {"      ",
          "      ",
          "      ",
          "  1   ",
          "   1  ",
          "  1   ",
          " 1    ",
          "  1   ",
          "      ",
          "      "},
         5, 1},
        {"two lines of different kinds",
         {"      ",
          "      ",
          "   2  ",
          "  2   ",
          " 2    ",
          "      ",
          "     1",
          "    1 ",
          "   1  ",
          "      "},
         6, 2},
        {"stones never line up",
         {"      ",
          "      ",
          "      ",
          "      ",
          "      ",
          "  S   ",
          "      ",
          "  S   ",
          "      ",
          "  S   "},
         0, 0},
    };
    for (const Case& tc : cases) {
        // blanks on cells become distinct kinds
        std::vector<std::string> rows = tc.rows;
        Board board = boardFrom(rows);
        // The filler holds 100 + c * 10 + h, and % 30 + 10 folds that into 10 to 39, below the
        // kind limit of 40. Two cells could only clash three columns apart on the same half-row,
        // and of such a pair only one exists, so the kinds stay distinct.
        Board filler = distinctBoard(board.columns(), board.halfRows());
        for (int c = 0; c < board.columns(); ++c)
            for (int h = 0; h < board.halfRows(); ++h)
                if (board.exists(c, h) && rows[board.halfRows() - 1 - h][c] == ' ')
                    board.setCell(c, h, filler.cell(c, h) % 30 + 10);
        EXPECT_EQ(board.detectLines(board.halfRows() - 1, nothingBusy), tc.marked) << tc.what;
        EXPECT_EQ(board.markedTotal(), tc.marked) << tc.what;
        EXPECT_EQ(board.kindsMarked(), tc.kinds) << tc.what;
        // Only in these cases is it certain that all the marked balls are of kind 1.
        if (tc.kinds == 1) {
            EXPECT_EQ(board.kindCount(1), tc.marked) << tc.what;
        }
    }
}

TEST(Board, ABallStillOnItsWayIsNotMatchedUntilItSettles) {
    Board board = distinctBoard(4, 10);
    for (int h : {2, 4, 6}) board.setCell(2, h, 1);
    auto arriving = [](int c, int h) { return c == 2 && h == 6; };
    // With (2,6) still arriving only two settled balls are left, and neither of them is marked.
    // The same board gives 3 once nothing is busy.
    EXPECT_EQ(board.detectLines(9, arriving), 0);
    EXPECT_TRUE(markedCells(board).empty());
    EXPECT_EQ(board.detectLines(9, nothingBusy), 3);
    EXPECT_EQ(markedCells(board), (Cells{{2, 2}, {2, 4}, {2, 6}}));
}

TEST(Board, TheLimitEndsTheSearchUntilALineIsFound) {
    Board board = distinctBoard(4, 10);
    for (int h : {4, 6, 8}) board.setCell(0, h, 1);
    // a limit of 0 looks at no half-row
    EXPECT_EQ(board.detectLines(0, nothingBusy), 0);
    // an empty cell low on the board ends the search at its half-row
    board.setCell(1, 1, Board::kEmpty);
    EXPECT_EQ(board.detectLines(9, nothingBusy), 0);
    // a line found below the limit lets the scan run on to the top
    for (int h : {0, 2, 4}) board.setCell(2, h, 2);
    // The gap has to be closed first, or it would end the search at half-row 1. Then column 2
    // gives a line starting at 0, inside the limit of 3, and only because of it the line at 4, 6,
    // 8 in column 0 is found too: 3 + 3 = 6.
    board.setCell(1, 1, 50);
    EXPECT_EQ(board.detectLines(3, nothingBusy), 6);
}

TEST(Board, ClearMarksKeepsTheKindCounts) {
    Board board = distinctBoard(4, 10);
    for (int h : {2, 4, 6}) board.setCell(2, h, 1);
    board.detectLines(9, nothingBusy);
    board.clearMarks();
    EXPECT_EQ(board.markedTotal(), 0);
    EXPECT_TRUE(markedCells(board).empty());
    // The counts outlive the marks, so they can still be read after the marks are gone.
    EXPECT_EQ(board.kindCount(1), 3);
}

TEST(Board, CountMovesCountsCellsNotSwaps) {
    lang::Random random;
    random.setSeed(7);
    Board board = distinctBoard(4, 10);
    // (0,4) becomes part of (0,0)-(0,2) by taking the 1 from above or from up-right
    board.setCell(0, 0, 1);
    board.setCell(0, 2, 1);
    board.setCell(0, 4, 2);
    board.setCell(0, 6, 1);
    board.setCell(1, 5, 1);
    // Two swaps bring a 1 to (0,4), one with (0,6) and one with (1,5), but both complete the same
    // cell, so the count is 1.
    EXPECT_EQ(board.countMoves(random), 1);
    EXPECT_EQ(board.moveCount(), 1);
    // the up-right partner is tried first
    EXPECT_EQ((std::vector<int>{board.hintC1(), board.hintH1(), board.hintC2(), board.hintH2()}),
              (std::vector<int>{0, 4, 1, 5}));
}

TEST(Board, SwapsWithStonesOrOfEqualBallsAreNoMoves) {
    lang::Random random;
    random.setSeed(1);
    Board board = distinctBoard(4, 10);
    board.setCell(0, 0, 1);
    board.setCell(0, 2, 1);
    board.setCell(0, 4, Board::kStone);
    board.setCell(0, 6, 1);
    EXPECT_EQ(board.countMoves(random), 0);
    // Column 0 now reads 3, 1, 1, 77 from the bottom. The board holds only two 1s, so no swap can
    // make a line of them.
    board.setCell(0, 0, 3);
    board.setCell(0, 4, 1);
    board.setCell(0, 6, 77);
    // (0,2)-(0,4) and (0,4)-(0,6) swap equal balls; nothing else lines up
    EXPECT_EQ(board.countMoves(random), 0);
}

TEST(Board, DeadBoardMarksScoreNothing) {
    Board board = distinctBoard(6, 6);
    board.setCell(1, 3, Board::kStone);
    board.setCell(4, 4, Board::kStone);
    EXPECT_EQ(board.markStones(), 2);
    EXPECT_EQ(markedCells(board), (Cells{{1, 3}, {4, 4}}));
    EXPECT_EQ(board.markedTotal(), 0);
    board.clearMarks();
    // Half-row 0 has cells only in the even columns, which makes 3 of 6. Without the clearMarks()
    // above, the stones would still show up in the list.
    EXPECT_EQ(board.markBottomRow(), 3);
    EXPECT_EQ(markedCells(board), (Cells{{0, 0}, {2, 0}, {4, 0}}));
    EXPECT_EQ(board.markedTotal(), 0);
}

namespace {

// Stands in for the game's listener and writes down the falls and entries in call order. What
// ballEntered() returns becomes the kind of the new ball, and 7 cannot be mistaken for a ball of
// distinctBoard().
struct Recorder : DropListener {
    struct Fall {
        int c, h, fromC, fromH, steps;
        bool operator==(const Fall&) const = default;
    };
    std::vector<Fall> falls;
    std::vector<Fall> entries;  // fromC/fromH unused
    int nextKind = 7;
    void ballFell(int c, int h, int fromC, int fromH, int steps) override {
        falls.push_back({c, h, fromC, fromH, steps});
    }
    int ballEntered(int c, int h, int steps) override {
        entries.push_back({c, h, -1, -1, steps});
        return nextKind;
    }
};

}  // namespace

TEST(Board, BallsFallInAZigzagOneHalfRowPerPass) {
    Board board = distinctBoard(4, 6);
    board.setCell(0, 0, Board::kEmpty);
    int topBall = board.cell(1, 5);
    Recorder recorder;
    std::vector<int> limits;
    for (int pass = 0; pass < 6; ++pass) limits.push_back(board.fallAndRefill(recorder, false).limit);
    using Fall = Recorder::Fall;
    EXPECT_EQ(recorder.falls, (std::vector<Fall>{{0, 0, 1, 1, 3},
                                                 {1, 1, 0, 2, 3},
                                                 {0, 2, 1, 3, 3},
                                                 {1, 3, 0, 4, 3},
                                                 {0, 4, 1, 5, 3}}));
    EXPECT_EQ(recorder.entries, (std::vector<Fall>{{1, 5, -1, -1, 3}}));
    // A pass whose fall fills half-row h gives the limit h - 2, so the hole climbing from 0 to 4
    // yields -2 to 2. The sixth pass only lets a ball enter and gives 5, the top half-row.
    EXPECT_EQ(limits, (std::vector<int>{-2, -1, 0, 1, 2, 5}));
    EXPECT_EQ(board.cell(0, 4), topBall);
    EXPECT_EQ(board.cell(1, 5), 7);
    EXPECT_FALSE(board.fallAndRefill(recorder, false).moved);
}

TEST(Board, GlideStepsGrowPerFallAndStopAtEight) {
    struct Case {
        bool noStones;
        std::vector<int> fallSteps;
        int entrySteps;
    };
    // The eight holes at the bottom of the even columns are filled in one pass. With stones in
    // play the first fall takes 3 steps and each later one a step more, up to 8; without them the
    // count stays at 3.
    const Case cases[] = {
        // the cap applies at every cell of the scan, so the entry at the top gets 8
        {false, {3, 4, 5, 6, 7, 8, 8, 8}, 8},
        {true, {3, 3, 3, 3, 3, 3, 3, 3}, 3},
    };
    for (const Case& tc : cases) {
        Board board = distinctBoard(16, 6);
        for (int c = 0; c < 16; c += 2) board.setCell(c, 0, Board::kEmpty);
        board.setCell(15, 5, Board::kEmpty);
        Recorder recorder;
        Board::Pass pass = board.fallAndRefill(recorder, tc.noStones);
        std::vector<int> steps;
        for (const auto& f : recorder.falls) steps.push_back(f.steps);
        EXPECT_EQ(steps, tc.fallSteps);
        ASSERT_EQ(recorder.entries.size(), 1u);
        EXPECT_EQ(recorder.entries[0].steps, tc.entrySteps);
        EXPECT_TRUE(pass.moved);
        EXPECT_EQ(pass.limit, -2);
    }
}

TEST(Board, OnlyOddColumnsRefillAndNotACellVacatedInThisPass) {
    Board board = distinctBoard(6, 6);
    board.setCell(2, 4, Board::kEmpty);  // top of an even column: filled from (3,5)
    board.setCell(3, 5, Board::kEmpty);
    board.setCell(4, 4, Board::kEmpty);  // its source (5,5) falls into it
    Recorder recorder;
    board.fallAndRefill(recorder, false);
    using Fall = Recorder::Fall;
    EXPECT_EQ(recorder.falls, (std::vector<Fall>{{4, 4, 5, 5, 3}}));
    EXPECT_EQ(recorder.entries, (std::vector<Fall>{{3, 5, -1, -1, 4}}));
    // A cell vacated in this pass is kept apart from an empty one, which is why (3,5) was refilled
    // and (5,5) was not. (2,4) also waits: its source (3,5) was still empty when the scan, going
    // upwards, reached it.
    EXPECT_EQ(board.cell(5, 5), Board::kVacated);

    recorder = Recorder();
    board.fallAndRefill(recorder, false);
    // The ball that entered at (3,5) in the first pass moves on to (2,4), and (5,5) gets its new
    // ball one pass late. The entry takes 4 steps because one fall came before it in the same
    // pass.
    EXPECT_EQ(recorder.falls, (std::vector<Fall>{{2, 4, 3, 5, 3}}));
    EXPECT_EQ(recorder.entries, (std::vector<Fall>{{5, 5, -1, -1, 4}}));
}
