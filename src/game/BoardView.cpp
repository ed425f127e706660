#include "game/BoardView.h"

#include <algorithm>

#include "engine/AnimateSprite.h"
#include "game/Board.h"
#include "game/GameFlow.h"
#include "game/PlayScreen.h"
#include "game/SprongyCanvas.h"
#include "game/SprongySprite.h"
#include "engine/NumberSprite.h"
#include "resources/PlayLayout.h"

namespace {

constexpr int kFlyingBalls = 20;
constexpr int kBlinkingKind = 9;
constexpr int kBlinkFirst = 50;
constexpr int kBlinkLast = 54;
constexpr int kSwapSteps = 10;
// Whole-board fills tried before the game gives up on a board that cannot be filled.
constexpr int kFillAttempts = 1000;

}  // namespace

BoardView::BoardView(SprongyCanvas& owner) : canvas(owner), screen(owner.screen), flow(owner.flow) {}

BoardView::~BoardView() = default;

void BoardView::makeBalls(Image* strip) {
    auto prototype = lang::make<SprongySprite>(strip, SprongySprite::kFramesPerKind, 11);
    const PlayLayout& layout = canvas.layout;
    prototype->setFlightBounds(layout.value(PlayLayout::kFlightFloor), layout.value(PlayLayout::kFlightLeft),
                               layout.value(PlayLayout::kFlightRight), &canvas);
    prototype->setVisible(false);
    int columns = canvas.board->columns();
    int halfRows = canvas.board->halfRows();
    ballSprites.assign(static_cast<size_t>(columns) * halfRows, nullptr);
    for (int h = 0; h < halfRows; ++h)
        for (int c = 0; c < columns; ++c)
            if (canvas.board->exists(c, h)) ballSprites[h * columns + c] = lang::adopt(prototype->clone());
    flyingBalls.clear();
    for (int i = 0; i < kFlyingBalls; ++i) flyingBalls.push_back(lang::adopt(prototype->clone()));
    flyingIndex = 0;
}

SprongySprite* BoardView::ballSprite(int h, int c) { return ballSprites[h * canvas.board->columns() + c].get(); }

void BoardView::cellPosition(int h, int c, int& x, int& y) const {
    const int cellSize = canvas.layout.value(PlayLayout::kCellHeight);
    const PlayLayout::Place origin = canvas.layout.place(PlayLayout::kBallOrigin);
    x = origin.x + (cellSize - 4) * c;
    y = origin.y - (cellSize / 2) * h;
}

void BoardView::placeBall(AnimateSprite* sprite, int h, int c, bool glide, int steps, bool jitter) {
    int x, y;
    cellPosition(h, c, x, y);
    if (jitter) {
        x += canvas.randomGenerator.nextInt(4) - 2;
        y += canvas.randomGenerator.nextInt(4) - 2;
    }
    if (glide)
        sprite->moveTo(x, y, steps);
    else
        sprite->setLocation(x, y);
}

int BoardView::drawFillKind() { return canvas.randomGenerator.nextInt(kindSpan - 2) + 1 + (kindLimit - kindSpan); }

int BoardView::drawKind() {
    if (!noStones) {
        // Stones grow likelier with the level and the longer a level lasts.
        int odds = 10 * flow.level;
        if (flow.ticksThisLevel > 500) odds += (flow.ticksThisLevel - 500) / 100;
        odds = std::min(odds, 50);
        if (canvas.randomGenerator.nextInt(99) < odds) return Board::kStone;
    }
    return drawFillKind();
}

bool BoardView::fillOnce(bool dropIn) {
    int first = 1 + (kindLimit - kindSpan);
    int last = first + std::max(kindSpan - 2, 0);
    int halfRows = canvas.board->halfRows();
    for (int h = 0; h < halfRows; ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (!canvas.board->exists(c, h)) continue;
            canvas.board->clearMark(c, h);
            // With few kinds a cell can be closed to every kind; drawing again would never end.
            bool open = false;
            for (int k = first; k <= last && !open; ++k) open = !canvas.board->endsLineFromBelow(c, h, k);
            if (!open) return false;
            int k;
            do k = drawFillKind();
            while (canvas.board->endsLineFromBelow(c, h, k));
            canvas.board->setCell(c, h, k);
            SprongySprite* ball = ballSprite(h, c);
            ball->stopFlight();
            ball->setFrame(SprongySprite::kFramesPerKind * k);
            ball->setVisible(true);
            if (dropIn) {
                // The lower balls land first.
                placeBall(ball, h + halfRows, c, false, 0, false);
                placeBall(ball, h, c, true, h + 10, false);
            } else {
                placeBall(ball, h, c, false, 0, false);
            }
        }
    }
    return true;
}

bool BoardView::fillBoard(bool dropIn) {
    clearSelection();
    flow.chain = 0;
    for (int attempt = 0; attempt < kFillAttempts; ++attempt)
        if (fillOnce(dropIn) && countMoves() > 0) return true;
    return false;
}

void BoardView::blinkStep() {
    for (int h = 0; h < canvas.board->halfRows(); ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (!canvas.board->exists(c, h) || canvas.board->cell(c, h) != kBlinkingKind) continue;
            SprongySprite* ball = ballSprite(h, c);
            int f = ball->getFrame();
            if (f >= kBlinkingKind * SprongySprite::kFramesPerKind && f < kBlinkFirst) {
                if (canvas.randomGenerator.nextInt(kBlinkFirst) == 0) ball->setFrame(kBlinkFirst);
            } else {
                ball->setFrame(f == kBlinkLast ? kBlinkingKind * SprongySprite::kFramesPerKind : f + 1);
            }
        }
    }
}

void BoardView::placeAllBalls(bool jitter) {
    for (int h = 0; h < canvas.board->halfRows(); ++h)
        for (int c = 0; c < canvas.board->columns(); ++c)
            if (canvas.board->exists(c, h)) placeBall(ballSprite(h, c), h, c, false, 0, jitter);
}

void BoardView::swapBalls() {
    if (!flow.demo) canvas.playSound(PlayLayout::kSwapSound + canvas.randomGenerator.nextInt(2));
    SprongySprite* first = ballSprite(h1, c1);
    SprongySprite* second = ballSprite(h2, c2);
    int frame = first->getFrame();
    first->setFrame(second->getFrame());
    second->setFrame(frame);
    first->setSpinMode(SprongySprite::kRoll);
    second->setSpinMode(SprongySprite::kRoll);
    int value = canvas.board->cell(c1, h1);
    canvas.board->setCell(c1, h1, canvas.board->cell(c2, h2));
    canvas.board->setCell(c2, h2, value);
    // Each sprite stays with its cell but starts where the other ball was.
    placeBall(second, h1, c1, false, 0, false);
    placeBall(first, h2, c2, false, 0, false);
    placeBall(second, h2, c2, true, kSwapSteps, false);
    placeBall(first, h1, c1, true, kSwapSteps, false);
}

int BoardView::detectLines(int limit) {
    return canvas.board->detectLines(limit, [this](int c, int h) { return ballSprite(h, c)->isBusy(); });
}

void BoardView::launchMarked() {
    for (auto& marker : screen.hintMarkers) marker->setVisible(false);
    for (int h = 0; h < canvas.board->halfRows(); ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (!canvas.board->exists(c, h) || !canvas.board->marked(c, h)) continue;
            SprongySprite* flying = flyingBalls[flyingIndex].get();
            flyingIndex = (flyingIndex + 1) % kFlyingBalls;
            SprongySprite* ball = ballSprite(h, c);
            placeBall(flying, h, c, false, 0, false);
            flying->setVisible(true);
            flying->setFrame(ball->getFrame());
            flying->setSpinMode(canvas.randomGenerator.nextInt(3));
            bool right = canvas.randomGenerator.nextInt(1) == 0;
            bool down = canvas.randomGenerator.nextInt(1) == 0;
            int vy = (canvas.randomGenerator.nextInt(5) + 4) * (down ? 1 : -1);
            int vx = (canvas.randomGenerator.nextInt(10) + 3) * (right ? 1 : -1);
            flying->launch(vx, vy, true);
            canvas.board->setCell(c, h, Board::kEmpty);
            ball->setVisible(false);
            canvas.board->clearMark(c, h);
            deselectIf(c, h);
        }
    }
    canvas.board->clearMarkedTotal();
}

void BoardView::ballFell(int c, int h, int fromC, int fromH, int steps) {
    SprongySprite* ball = ballSprite(h, c);
    SprongySprite* source = ballSprite(fromH, fromC);
    ball->setFrame(source->getFrame());
    ball->setSpinMode(SprongySprite::kRoll);
    ball->setLocation(source->getX(), source->getY());
    deselectIf(fromC, fromH);
    source->setVisible(false);
    placeBall(ball, h, c, true, steps, false);
    ball->setVisible(true);
}

int BoardView::ballEntered(int c, int h, int steps) {
    int value = drawKind();
    SprongySprite* ball = ballSprite(h, c);
    ball->setFrame(SprongySprite::kFramesPerKind * value);
    // New balls come in from above the board and one column to the left.
    placeBall(ball, canvas.board->halfRows(), c - 1, false, 0, false);
    placeBall(ball, h, c, true, steps, false);
    ball->setVisible(true);
    return value;
}

bool BoardView::dropStep() {
    Board::Pass pass = canvas.board->fallAndRefill(*this, noStones);
    moved = pass.moved;
    if (moved && !flow.demo) canvas.playSound(PlayLayout::kFellSound + canvas.randomGenerator.nextInt(2));
    if (detectLines(pass.limit) == 0) return moved;
    // Balls that fell into a line: a cascade.
    flow.takeFromBallsToClear(canvas.board->markedTotal());
    if (!flow.demo) canvas.playSound(PlayLayout::kLinesSound);
    flow.chain += 1;
    flow.chainBonus();
    launchMarked();
    moved = true;
    return true;
}

int BoardView::countMoves() {
    int count = canvas.board->countMoves(canvas.randomGenerator);
    if (count == 0) {
        for (auto& marker : screen.hintMarkers) marker->setVisible(false);
    } else {
        screen.movesDisplay->setValue(count);
        // Game over hides the counter; the next count brings it back.
        screen.movesDisplay->setVisible(true);
    }
    return count;
}

bool BoardView::allAtRest() {
    for (int h = 0; h < canvas.board->halfRows(); ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (!canvas.board->exists(c, h) || canvas.board->cell(c, h) == Board::kEmpty) continue;
            SprongySprite* ball = ballSprite(h, c);
            if (ball->getX() != ball->getTargetX() || ball->getY() != ball->getTargetY()) return false;
        }
    }
    return true;
}

void BoardView::deselectIf(int c, int h) {
    if (c == c1 && h == h1 && !nothingSelected) {
        nothingSelected = true;
        c1 = -1;
        h1 = -1;
        screen.selectionMarker->setVisible(false);
    }
}

void BoardView::clearSelection() {
    c1 = h1 = c2 = h2 = -1;
    nothingSelected = true;
}

void BoardView::cascadeStep() {
    launchMarked();
    moved = false;
    dropStep();
}

void BoardView::launchAll() {
    bool bounce = canvas.randomGenerator.nextInt(1) == 0;
    for (int h = 0; h < canvas.board->halfRows(); ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (!canvas.board->exists(c, h)) continue;
            bool right = canvas.randomGenerator.nextInt(1) == 0;
            bool down = canvas.randomGenerator.nextInt(1) == 0;
            int vy = (canvas.randomGenerator.nextInt(19) + 3) * (down ? 1 : -1);
            int vx = (canvas.randomGenerator.nextInt(7) + 3) * (right ? 1 : -1);
            ballSprite(h, c)->launch(vx, vy, bounce);
        }
    }
}

void BoardView::stopFlyingBalls() {
    for (auto& ball : flyingBalls) {
        ball->stopFlight();
        ball->setVisible(false);
    }
}

void BoardView::slideBallsOut() {
    // Two cells below the lowest ball's bottom edge.
    const int cellSize = canvas.layout.value(PlayLayout::kCellHeight);
    int floor = (canvas.layout.place(PlayLayout::kBallOrigin).y + cellSize - 1) + 2 * cellSize;
    for (int c = 0; c < canvas.board->columns(); ++c) {
        for (int h = 0; h < canvas.board->halfRows(); ++h) {
            if (!canvas.board->exists(c, h)) continue;
            SprongySprite* ball = ballSprite(h, c);
            // The lower balls leave first.
            if (ball->isVisible()) ball->moveTo(ball->getX(), floor, 2 * (h + 1));
        }
    }
}
