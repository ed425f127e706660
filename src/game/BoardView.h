#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/BounceListener.h"
#include "game/DropListener.h"
#include "game/PlayState.h"
#include "runtime/Ref.h"

class AnimateSprite;
class Board;
class Image;
class PlayLayout;
class PlaySounds;
class SaveRecord;
class SprongySprite;

namespace lang {
class Random;
}

// The board as the player sees it: the board's values, a ball picture for every cell and
// the balls flying off, where each cell stands on the screen, filling, swapping, blinking
// and dropping the pictures along with the values. A ball that leaves its cell ends a
// selection on it.
class BoardView : private DropListener, private BounceListener {
public:
    BoardView(PlayState& play, PlaySounds& sounds, lang::Random& random, const PlayLayout& layout);
    ~BoardView() override;

    // The board of the data file's size; the easy option takes one kind out of the fill.
    void makeBoard(int columns, int halfRows, int kindLimit);
    // Without a board nothing can be played: the data file's is not playable.
    void dropBoard();
    Board* board() { return board_.get(); }
    void setEasy(bool easy);
    // A picture for every cell of the board and the flying balls, all from one strip.
    void makeBalls(Image* strip);
    const std::vector<lang::Ref<SprongySprite>>& restingBalls() const { return ballSprites; }
    const std::vector<lang::Ref<SprongySprite>>& flyingBalls() const { return flying; }

    SprongySprite* ballSprite(int h, int c);
    void cellPosition(int h, int c, int& x, int& y) const;
    // The most kinds a fill can draw on, and how many below it fail to fill a board.
    int kindsShort() const;
    bool fillBoard(bool dropIn);
    void blinkStep();
    void placeAllBalls(bool jitter);
    void swapBalls(PlayState::Cell first, PlayState::Cell second);
    int detectLines(int limit);
    void launchMarked();
    // One gravity pass: balls fall and new ones enter. Answers how many balls it lined up.
    int fallStep();
    int countMoves();
    bool allAtRest();
    void launchAll();
    void stopFlyingBalls();
    void slideBallsOut();

    // For a game kept for the next run: the board's values, every ball's picture (resting
    // and flying) with the next flying ball to use, and the random generator's state.
    void write(SaveRecord& board, SaveRecord& balls, SaveRecord& numbers) const;
    // Reads all three and, with `take`, takes them back; false, with `why` said and
    // nothing taken, when one is bad or the board does not fit the data file's.
    bool read(SaveRecord& board, SaveRecord& balls, SaveRecord& numbers, std::string& why, bool take);

private:
    void placeBall(AnimateSprite* sprite, int h, int c, bool glide, int steps, bool jitter);
    int drawKind();
    int drawFillKind();
    bool fillOnce(bool dropIn);
    void ballFell(int c, int h, int fromC, int fromH, int steps) override;
    int ballEntered(int c, int h, int steps) override;
    void ballBounced() override;

    PlayState& play;
    PlaySounds& sounds;
    lang::Random& random;
    const PlayLayout& layout;
    std::unique_ptr<Board> board_;
    std::vector<lang::Ref<SprongySprite>> ballSprites;
    std::vector<lang::Ref<SprongySprite>> flying;
    int flyingIndex = 0;
    // The kinds a fill draws from: kindSpan of them below kindLimit.
    int kindSpan = 0;
    int kindLimit = 0;
};
