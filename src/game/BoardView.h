#pragma once

#include <vector>

#include "game/DropListener.h"
#include "runtime/Ref.h"

class AnimateSprite;
class GameFlow;
class Image;
class PlayScreen;
class SprongyCanvas;
class SprongySprite;

// The board as the player sees it: a ball picture for every cell and the balls flying
// off, where each cell stands on the screen, filling, swapping, blinking and dropping
// the pictures along with the board's values, and the ball the player has selected.
class BoardView : private DropListener {
public:
    explicit BoardView(SprongyCanvas& owner);
    ~BoardView();

    // A picture for every cell of the board and the flying balls, all from one strip.
    void makeBalls(Image* strip);

    SprongySprite* ballSprite(int h, int c);
    void cellPosition(int h, int c, int& x, int& y) const;
    void placeBall(AnimateSprite* sprite, int h, int c, bool glide, int steps, bool jitter);
    int drawKind();
    int drawFillKind();
    bool fillBoard(bool dropIn);
    bool fillOnce(bool dropIn);
    void blinkStep();
    void placeAllBalls(bool jitter);
    void swapBalls();
    int detectLines(int limit);
    void launchMarked();
    bool dropStep();
    int countMoves();
    bool allAtRest();
    void deselectIf(int c, int h);
    void clearSelection();
    void cascadeStep();
    void launchAll();
    void stopFlyingBalls();
    void slideBallsOut();

    std::vector<lang::Ref<SprongySprite>> ballSprites;
    std::vector<lang::Ref<SprongySprite>> flyingBalls;
    int flyingIndex = 0;
    // The kinds a fill draws from: kindSpan of them below kindLimit.
    int kindSpan = 0;
    int kindLimit = 0;

    // The pending swap and the selection.
    int c1 = -1, h1 = -1, c2 = -1, h2 = -1;
    bool nothingSelected = true;

    // The last pass moved a ball; the refill makes no stones while a dead board clears.
    bool moved = false;
    bool noStones = false;

private:
    void ballFell(int c, int h, int fromC, int fromH, int steps) override;
    int ballEntered(int c, int h, int steps) override;

    SprongyCanvas& canvas;
    PlayScreen& screen;
    GameFlow& flow;
};
