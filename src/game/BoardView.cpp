/*
 * Joins the board's ball values with the sprites that show them and keeps the two in step through
 * swaps, falls, launches and refills. Each cell has a sprite that stays with it: when a ball
 * moves, its picture passes to the sprite of the destination cell, which starts at the old place
 * and glides home. Removed balls are handed to a small ring of flying sprites, which frees the
 * cell's own sprite for the next ball. makeBoard() has to run before makeBalls(), and both before
 * anything that touches the balls.
 */
#include "game/BoardView.h"

#include <algorithm>

#include "engine/AnimateSprite.h"
#include "game/Board.h"
#include "game/PlaySounds.h"
#include "game/SaveRecord.h"
#include "game/SprongySprite.h"
#include "resources/PlayLayout.h"
#include "runtime/Random.h"

namespace {

constexpr int kFlyingBalls = 20;
constexpr int kBlinkingKind = 9;
constexpr int kBlinkFirst = 50;
constexpr int kBlinkLast = 54;
constexpr int kSwapSteps = 10;
// Whole-board fills tried before the game gives up on a board that cannot be filled.
constexpr int kFillAttempts = 1000;

}  // namespace

BoardView::BoardView(PlayState& state, PlaySounds& soundSystem, lang::Random& numbers, const PlayLayout& playLayout)
    : play(state), sounds(soundSystem), random(numbers), layout(playLayout) {}

BoardView::~BoardView() = default;

void BoardView::makeBoard(int columns, int halfRows, int kinds) {
    kindLimit = kinds;
    kindSpan = kinds;
    board_ = std::make_unique<Board>(columns, halfRows, kinds);
}

// After this the other methods have no board to work on until makeBoard() runs again.
void BoardView::dropBoard() { board_.reset(); }

// With a kindLimit of 8 an easy game has a kindSpan of 7. Balls already on the board stay; only
// later draws change.
void BoardView::setEasy(bool easy) { kindSpan = easy ? kindLimit - 1 : kindLimit; }

// Value 0 is the stone, so the span covers one ball kind less.
int BoardView::kindsShort() const { return std::max(kindSpan - 1, 0); }

void BoardView::makeBalls(Image* strip) {
    // The balls of the cells and of the flying ring are all clones of this one, so it is set up
    // before the first clone is made.
    auto prototype = lang::make<SprongySprite>(strip, SprongySprite::kFramesPerKind, 11);
    prototype->setFlightBounds(layout.value(PlayLayout::kFlightFloor), layout.value(PlayLayout::kFlightLeft),
                               layout.value(PlayLayout::kFlightRight), this);
    prototype->setVisible(false);
    int columns = board_->columns();
    int halfRows = board_->halfRows();
    // The order is half-row by half-row, unlike the board's own column by column. Places off the
    // lattice keep null, which write() and read() skip.
    ballSprites.assign(static_cast<size_t>(columns) * halfRows, nullptr);
    for (int h = 0; h < halfRows; ++h)
        for (int c = 0; c < columns; ++c)
            if (board_->exists(c, h)) ballSprites[h * columns + c] = lang::adopt(prototype->clone());
    flying.clear();
    for (int i = 0; i < kFlyingBalls; ++i) flying.push_back(lang::adopt(prototype->clone()));
    flyingIndex = 0;
}

// Takes the half-row before the column, the reverse of the board's methods.
SprongySprite* BoardView::ballSprite(int h, int c) { return ballSprites[h * board_->columns() + c].get(); }

// Nothing is checked against the board, so places above it or left of it can be asked for, as the
// refill does. With a cell height of 40, column 2 and half-row 3 lie 72 pixels right of the origin
// and 60 above it.
void BoardView::cellPosition(int h, int c, int& x, int& y) const {
    const int cellSize = layout.value(PlayLayout::kCellHeight);
    const PlayLayout::Place origin = layout.place(PlayLayout::kBallOrigin);
    x = origin.x + (cellSize - 4) * c;
    y = origin.y - (cellSize / 2) * h;
}

void BoardView::placeBall(AnimateSprite* sprite, int h, int c, bool glide, int steps, bool jitter) {
    int x, y;
    cellPosition(h, c, x, y);
    if (jitter) {
        // nextInt() can return its bound, so this shifts by -2 to 2 pixels. The shift starts from
        // the cell's exact place each time, so repeated shaking does not drift.
        x += random.nextInt(4) - 2;
        y += random.nextInt(4) - 2;
    }
    if (glide)
        sprite->moveTo(x, y, steps);
    else
        sprite->setLocation(x, y);
}

// With a kindLimit of 8 this draws 1 to 7, or 2 to 7 when kindSpan is 7: an easy game leaves out
// kind 1.
int BoardView::drawFillKind() { return random.nextInt(kindSpan - 2) + 1 + (kindLimit - kindSpan); }

int BoardView::drawKind() {
    if (!play.noStones()) {
        // Stones grow likelier with the level and the longer a level lasts.
        int odds = 10 * play.level();
        // Level 2 after 900 ticks gives 20 + 4 = 24. The draw below runs from 0 to 99, so that is
        // a chance of 24 percent, and 50 is the most it can reach.
        if (play.ticksThisLevel() > 500) odds += (play.ticksThisLevel() - 500) / 100;
        odds = std::min(odds, 50);
        if (random.nextInt(99) < odds) return Board::kStone;
    }
    return drawFillKind();
}

bool BoardView::fillOnce(bool dropIn) {
    // This must be the range drawFillKind() draws from, or the test for an open cell would not
    // vouch for the drawing loop.
    int first = 1 + (kindLimit - kindSpan);
    int last = first + std::max(kindSpan - 2, 0);
    int halfRows = board_->halfRows();
    for (int h = 0; h < halfRows; ++h) {
        for (int c = 0; c < board_->columns(); ++c) {
            if (!board_->exists(c, h)) continue;
            board_->clearMark(c, h);
            // With few kinds a cell can be closed to every kind; drawing again would never end.
            bool open = false;
            for (int k = first; k <= last && !open; ++k) open = !board_->endsLineFromBelow(c, h, k);
            // The cells filled so far keep their balls; the next attempt sets them again from the
            // bottom.
            if (!open) return false;
            int k;
            // The loop ends because at least one kind in the range passed the test above.
            do k = drawFillKind();
            while (board_->endsLineFromBelow(c, h, k));
            board_->setCell(c, h, k);
            SprongySprite* ball = ballSprite(h, c);
            ball->stopFlight();
            ball->setFrame(SprongySprite::kFramesPerKind * k);
            ball->setVisible(true);
            if (dropIn) {
                // The lower balls land first.
                placeBall(ball, h + halfRows, c, false, 0, false);
                // The ball was just set a whole board height up and glides from there: 10 frames
                // for half-row 0, 15 for half-row 5.
                placeBall(ball, h, c, true, h + 10, false);
            } else {
                placeBall(ball, h, c, false, 0, false);
            }
        }
    }
    return true;
}

bool BoardView::fillBoard(bool dropIn) {
    // An attempt succeeds only when no cell was closed to every kind and at least one swap makes a
    // line. countMoves() also renews the hint and tells the play state.
    for (int attempt = 0; attempt < kFillAttempts; ++attempt)
        if (fillOnce(dropIn) && countMoves() > 0) return true;
    return false;
}

void BoardView::blinkStep() {
    for (int h = 0; h < board_->halfRows(); ++h) {
        for (int c = 0; c < board_->columns(); ++c) {
            if (!board_->exists(c, h) || board_->cell(c, h) != kBlinkingKind) continue;
            SprongySprite* ball = ballSprite(h, c);
            int f = ball->getFrame();
            if (f >= kBlinkingKind * SprongySprite::kFramesPerKind && f < kBlinkFirst) {
                // A ball showing its kind's own frames starts to blink with a chance of 1 in 51
                // per step.
                if (random.nextInt(kBlinkFirst) == 0) ball->setFrame(kBlinkFirst);
            } else {
                // Steps through the blink and returns to the kind's first frame after the last
                // one.
                ball->setFrame(f == kBlinkLast ? kBlinkingKind * SprongySprite::kFramesPerKind : f + 1);
            }
        }
    }
}

void BoardView::placeAllBalls(bool jitter) {
    for (int h = 0; h < board_->halfRows(); ++h)
        for (int c = 0; c < board_->columns(); ++c)
            if (board_->exists(c, h)) placeBall(ballSprite(h, c), h, c, false, 0, jitter);
}

void BoardView::swapBalls(PlayState::Cell a, PlayState::Cell b) {
    if (!play.demo()) sounds.playEffect(PlayLayout::kSwapSound + random.nextInt(2));
    const int c1 = a.c, h1 = a.h, c2 = b.c, h2 = b.h;
    SprongySprite* first = ballSprite(h1, c1);
    SprongySprite* second = ballSprite(h2, c2);
    // Frames and values change cells, while the sprites themselves do not.
    int frame = first->getFrame();
    first->setFrame(second->getFrame());
    second->setFrame(frame);
    first->setSpinMode(SprongySprite::kRoll);
    second->setSpinMode(SprongySprite::kRoll);
    int value = board_->cell(c1, h1);
    board_->setCell(c1, h1, board_->cell(c2, h2));
    board_->setCell(c2, h2, value);
    // Each sprite stays with its cell but starts where the other ball was.
    placeBall(second, h1, c1, false, 0, false);
    placeBall(first, h2, c2, false, 0, false);
    // Both sprites now stand at the other's cell, so these glides carry them home. Until they
    // arrive they count as busy and detectLines() makes no line with them.
    placeBall(second, h2, c2, true, kSwapSteps, false);
    placeBall(first, h1, c1, true, kSwapSteps, false);
}

int BoardView::detectLines(int limit) {
    return board_->detectLines(limit, [this](int c, int h) { return ballSprite(h, c)->isBusy(); });
}

void BoardView::launchMarked() {
    play.hideHint();
    for (int h = 0; h < board_->halfRows(); ++h) {
        for (int c = 0; c < board_->columns(); ++c) {
            if (!board_->exists(c, h) || !board_->marked(c, h)) continue;
            SprongySprite* ball = ballSprite(h, c);
            // The ring has 20 sprites, so when more balls are marked the 21st takes over the
            // sprite of the first, which then no longer shows that ball.
            SprongySprite* out = flying[flyingIndex].get();
            flyingIndex = (flyingIndex + 1) % kFlyingBalls;
            placeBall(out, h, c, false, 0, false);
            out->setVisible(true);
            out->setFrame(ball->getFrame());
            out->setSpinMode(random.nextInt(3));
            bool right = random.nextInt(1) == 0;
            bool down = random.nextInt(1) == 0;
            // The speeds are 4 to 9 up or down and 3 to 13 sideways, with an even chance for each
            // direction.
            int vy = (random.nextInt(5) + 4) * (down ? 1 : -1);
            int vx = (random.nextInt(10) + 3) * (right ? 1 : -1);
            out->launch(vx, vy, true);
            // The cell becomes empty, not vacated, so the next gravity pass can already drop a
            // ball into it.
            board_->setCell(c, h, Board::kEmpty);
            ball->setVisible(false);
            board_->clearMark(c, h);
            play.ballLeft({c, h});
        }
    }
    // The counts per kind stay, so they can still be read after the launch.
    board_->clearMarkedTotal();
}

// The board calls this once it has moved the value, so only the picture is left to follow.
void BoardView::ballFell(int c, int h, int fromC, int fromH, int steps) {
    SprongySprite* ball = ballSprite(h, c);
    SprongySprite* source = ballSprite(fromH, fromC);
    ball->setFrame(source->getFrame());
    ball->setSpinMode(SprongySprite::kRoll);
    // The source may itself still be gliding. Starting from where it stands now keeps the ball
    // from jumping.
    ball->setLocation(source->getX(), source->getY());
    play.ballLeft({fromC, fromH});
    source->setVisible(false);
    placeBall(ball, h, c, true, steps, false);
    ball->setVisible(true);
}

int BoardView::ballEntered(int c, int h, int steps) {
    // The board stores the answer as the cell's value, so the frame must come from the same draw.
    int value = drawKind();
    SprongySprite* ball = ballSprite(h, c);
    ball->setFrame(SprongySprite::kFramesPerKind * value);
    // New balls come in from above the board and one column to the left.
    placeBall(ball, board_->halfRows(), c - 1, false, 0, false);
    // The way in continues the zigzag, in which an odd half-row takes its ball from the column to
    // its left.
    placeBall(ball, h, c, true, steps, false);
    ball->setVisible(true);
    return value;
}

int BoardView::fallStep() {
    Board::Pass pass = board_->fallAndRefill(*this, play.noStones());
    play.setMoved(pass.moved);
    if (pass.moved && !play.demo()) sounds.playEffect(PlayLayout::kFellSound + random.nextInt(2));
    // Balls that fell or entered just now are still on their way, so they can join a line only in
    // a later search.
    return detectLines(pass.limit);
}

int BoardView::countMoves() {
    int count = board_->countMoves(random);
    play.movesCounted(count);
    return count;
}

bool BoardView::allAtRest() {
    for (int h = 0; h < board_->halfRows(); ++h) {
        for (int c = 0; c < board_->columns(); ++c) {
            // The sprite of an empty cell is hidden, so where it stands does not matter.
            if (!board_->exists(c, h) || board_->cell(c, h) == Board::kEmpty) continue;
            SprongySprite* ball = ballSprite(h, c);
            if (ball->getX() != ball->getTargetX() || ball->getY() != ball->getTargetY()) return false;
        }
    }
    return true;
}

void BoardView::launchAll() {
    // Drawn once for the whole board, so either all balls bounce or none does.
    bool bounce = random.nextInt(1) == 0;
    for (int h = 0; h < board_->halfRows(); ++h) {
        for (int c = 0; c < board_->columns(); ++c) {
            if (!board_->exists(c, h)) continue;
            bool right = random.nextInt(1) == 0;
            bool down = random.nextInt(1) == 0;
            int vy = (random.nextInt(19) + 3) * (down ? 1 : -1);
            int vx = (random.nextInt(7) + 3) * (right ? 1 : -1);
            // The cells' own sprites fly here, not the ring, and the board's values stay as they
            // are.
            ballSprite(h, c)->launch(vx, vy, bounce);
        }
    }
}

// Stops the ring only. Balls sent off by launchAll() belong to the cells and are stopped by the
// next fill.
void BoardView::stopFlyingBalls() {
    for (auto& ball : flying) {
        ball->stopFlight();
        ball->setVisible(false);
    }
}

void BoardView::slideBallsOut() {
    // Two cells below the lowest ball's bottom edge.
    const int cellSize = layout.value(PlayLayout::kCellHeight);
    // With a cell height of 40 and the origin at y = 400 the floor is 439 + 80 = 519.
    int floor = (layout.place(PlayLayout::kBallOrigin).y + cellSize - 1) + 2 * cellSize;
    for (int c = 0; c < board_->columns(); ++c) {
        for (int h = 0; h < board_->halfRows(); ++h) {
            if (!board_->exists(c, h)) continue;
            SprongySprite* ball = ballSprite(h, c);
            // The lower balls leave first.
            if (ball->isVisible()) ball->moveTo(ball->getX(), floor, 2 * (h + 1));
        }
    }
}

void BoardView::ballBounced() {
    if (!play.demo()) sounds.playEffect(PlayLayout::kFloorSound + random.nextInt(2));
}

void BoardView::write(SaveRecord& boardOut, SaveRecord& balls, SaveRecord& numbers) const {
    board_->write(boardOut);
    balls.putInt(flyingIndex);
    // The cells' sprites come first, then the ring, and read() walks them the same way. No number
    // of balls is kept, so the reader needs a board of the same size.
    for (const auto* set : {&ballSprites, &flying}) {
        for (const auto& ball : *set) {
            if (!ball) continue;
            balls.putMotion(ball->motion());
            const SprongySprite::Flight f = ball->flight();
            for (double value : {f.vx, f.vy, f.px, f.py}) balls.putDouble(value);
            balls.putBool(f.bounces);
            balls.putInt(f.spinMode);
            balls.putBool(f.rolled);
        }
    }
    numbers.putWords(random.state());
}

bool BoardView::read(SaveRecord& boardIn, SaveRecord& balls, SaveRecord& numbers, std::string& why, bool take) {
    // Reading the board first, into a copy, settles that its size fits before any ball is read.
    Board kept = *board_;
    if (!kept.read(boardIn, why)) {
        if (!boardIn.ok()) why += " (SAVEDGAMEBOARD)";
        return false;
    }
    const int keptFlying = balls.getInt(0, kFlyingBalls - 1);
    struct Ball {
        SprongySprite* sprite;
        AnimateSprite::Motion motion;
        SprongySprite::Flight flight;
    };
    // Motions and flights are collected here and applied only after all three records have passed,
    // so a bad record leaves the running game as it was.
    std::vector<Ball> pictures;
    for (const auto* set : {&ballSprites, &flying}) {
        for (const auto& ball : *set) {
            if (!ball) continue;
            Ball b{ball.get(), balls.getMotion(), {}};
            for (double* value : {&b.flight.vx, &b.flight.vy, &b.flight.px, &b.flight.py}) *value = balls.getDouble();
            b.flight.bounces = balls.getBool();
            b.flight.spinMode = balls.getInt(SprongySprite::kNoSpin, SprongySprite::kSpinBackward);
            b.flight.rolled = balls.getBool();
            pictures.push_back(b);
        }
    }
    const std::vector<uint32_t> words = numbers.getWords(lang::IsaacCore<true>::stateWords + 1);
    const char* names[] = {"SAVEDGAMEBOARD", "SAVEDGAMEBALLS", "SAVEDGAMERANDOM"};
    SaveRecord* records[] = {&boardIn, &balls, &numbers};
    for (int i = 0; i < 3; ++i) {
        if (records[i]->finished()) continue;
        why = records[i]->why() + " (" + names[i] + ")";
        return false;
    }
    // The generator refuses words no state of its own could be.
    lang::Random check;
    // The words are tried on a spare generator, so the one in use keeps its state when they are
    // refused.
    if (!check.setState(words)) {
        why = "damaged (SAVEDGAMERANDOM)";
        return false;
    }
    // Without take the call only checks the records and changes nothing in the game.
    if (!take) return true;
    random.setState(words);
    *board_ = std::move(kept);
    flyingIndex = keptFlying;
    for (const Ball& b : pictures) {
        b.sprite->setMotion(b.motion);
        b.sprite->setFlight(b.flight);
    }
    return true;
}
