#pragma once

#include <functional>

#include "resources/PlayLayout.h"

class SaveRecord;

// The state of play, with nothing of the pictures: the state machine, score, level, the
// clock, the balls to clear, the selection and the swap in hand, the hint on show, the
// open panels, the banners and the demo. Its fields change only through the verbs below,
// so that each change of play is written once; the play screen draws from what it reads
// here, and a test can drive it without a canvas.
class PlayState {
public:
    enum State {
        kTitle = 0,
        kWaiting = 1,
        kSwapping = 2,
        kSwappingBack = 3,
        kCascading = 4,
        kLevelEnd = 5,
        kLevelStart = 6,
        kGameOver = 7,
        kPaused = 8,
        kMenu = 9,
        kOptions = 10,
        kDemoWait = 11,
    };
    // The panels that can lie over the board, the topmost first.
    enum class Panel { kNone, kConfirm, kMenu, kOptions, kHelp, kScores };
    // The buttons whose use depends on the state of play.
    enum class Button { kNewGame, kContinue, kPause, kResume, kAutoMove, kOptions, kHelp, kMenu, kQuit, kReturn, kEndGame };
    enum class Banner { kLevelEnd, kTimeUp, kGameOver, kNoMove };

    struct Cell {
        int c = -1;
        int h = -1;
        bool operator==(const Cell&) const = default;
        bool none() const { return c < 0; }
    };

    // A game is in play: waiting for a move or making one. Its buttons work, and a panel
    // opened over it pauses it.
    static bool isRunning(int state);

    // A game left in an earlier run waits in the store: the title offers to continue it.
    void offerKeptGame(bool offered) { keptGameOffered_ = offered; }
    bool keptGameOffered() const { return keptGameOffered_; }

    // The time units of a level, from the data file.
    void setTimeLimit(int units);
    // The play screen is built: the title, whose first demo is due 100 frames later.
    void loaded(bool easyOption);

    // A game starts (a demo when `demoGame`) and ends.
    void startGame(bool demoGame, bool easyOption);
    void nextLevel();
    void endGame(bool record);

    // The frame's bookkeeping: the shown score catches up, and whether a blink is due.
    void catchUpScore();
    bool blinkDue();
    // On the title: answers true on the frame the demo is due. A player typing a name,
    // asked a question or reading a panel is not leaving the game alone.
    bool idleStep(bool busy);
    // While waiting for a move: answers true when a time unit passed this frame.
    bool clockStep();
    void rememberTime() { prevTimeLeft_ = timeLeft_; }
    // The demo's wait before its next move; answers true when the move is due.
    bool demoWaitStep();

    // The board has settled with a move: a demo shows the hint at `hint`, a player moves.
    void waitForMove(Cell hintFirst, Cell hintSecond);
    void select(Cell cell);
    void clearSelection();
    void hideHint();
    // The ball of `cell` flew out or fell away: a selection on it ends.
    void ballLeft(Cell cell);
    // A swap begins; it ends the selection and the hint.
    void beginSwap(Cell first, Cell second);
    void useAutoMove();
    void swapBack();
    void beginCascade();
    void setMoved(bool moved) { moved_ = moved; }
    void takeFromBallsToClear(int balls);
    void addChain() { chain_ += 1; }
    void resetChain() { chain_ = 0; }
    // Points count only outside the demo.
    void addScore(int points);
    // The possible moves of the settled board, as the side panel shows them; none hides
    // the hint.
    void movesCounted(int count);
    // A dead board is being cleared: its banner shows, the refill makes no stones.
    void beginDeadBoard();
    void endDeadBoard();
    // The dead board's banner goes once it has had its frames.
    void deadBoardStep();

    void beginLevelEnd();
    // Answers the frames left of the level's end.
    int levelEndStep();
    void beginLevelStart();
    void levelStarted();
    void fillTimeBar();
    void growTimeBar();
    void gameOver();
    // Answers the frames left of the game over.
    int gameOverStep();
    // The music playing now: the later piece from level 5 on.
    int chooseMusic();
    int musicIndex() const { return musicIndex_; }

    // Answers whether the game is paused now. Pausing ends the selection: the board is not
    // shown while the clock stands still.
    bool togglePause();
    // A panel opened over the running game or the title returns to where it was opened.
    void rememberReturn() { panelReturnState_ = state_; }
    // The menu and the options open over where they were opened from, closing the others.
    // A panel over the board ends the selection.
    void openPanel(Panel panel);
    // Closing the menu or the options goes back to where they were opened, a running game
    // staying paused: answers true when that game should run on.
    bool closePanel(Panel panel);
    bool panelShown(Panel panel) const;
    // The topmost panel on show.
    Panel openPanel() const;

    int state() const { return state_; }
    bool demo() const { return demo_; }
    bool easy() const { return easy_; }
    bool paused() const { return pauseOn_; }
    // The player's hands are on a running game.
    bool playing() const { return !demo_ && isRunning(state_); }
    int score() const { return score_; }
    int shownScore() const { return shownScore_; }
    int level() const { return level_; }
    int timeLeft() const { return timeLeft_; }
    int prevTimeLeft() const { return prevTimeLeft_; }
    int timeLimit() const { return timeLimit_; }
    int ticksThisLevel() const { return ticksThisLevel_; }
    int ballsToClear() const { return ballsToClear_; }
    int chain() const { return chain_; }
    int timeBar() const { return timeBar_; }
    int moves() const { return moves_; }
    // The side panel has numbers to show: a game has been started since loading, and it
    // was no demo that ended.
    bool sidePanelFilled() const { return sidePanelFilled_; }
    bool movesShown() const { return movesShown_; }
    bool moved() const { return moved_; }
    bool noStones() const { return noStones_; }
    bool selected() const { return !selection_.none(); }
    Cell selection() const { return selection_; }
    Cell swapFirst() const { return swapFirst_; }
    Cell swapSecond() const { return swapSecond_; }
    bool hintShown() const { return !hint_[0].none(); }
    Cell hint(int i) const { return hint_[i]; }
    bool clockShown() const { return clockShown_; }
    bool bannerShown(Banner banner) const;
    // The one table of each state's buttons. A button is shown when it has its place on
    // the screen now (new game, pause and resume share one), and enabled when pressing it
    // does something; one that is shown but does nothing is drawn disabled.
    bool shown(Button button) const;
    bool enabled(Button button) const;
    // The demo's caption and the pause picture's "press any key" follow what is shown.
    bool demoCaptionShown() const;
    bool pressKeyShown() const;
    // The board is on show: a game is on and not paused.
    bool boardShown() const { return gameOn_ && !pauseOn_; }

    // A player's game that has not ended: leaving it keeps it for the next run.
    bool keepable() const;
    // The game as it is kept: paused where it stood, with no panel open over it.
    void write(SaveRecord& out) const;
    // A game as write() kept it; false, with this state unchanged, when the record is bad
    // or names a cell that is not on the board.
    bool read(SaveRecord& in, const std::function<bool(Cell)>& onBoard);

private:
    // A non-demo game has not ended.
    bool realGame() const { return gameOn_ && !demo_; }
    void shrinkTimeBar();
    bool closeOver(Panel panel);

    int state_ = kTitle;
    int score_ = 0;
    int shownScore_ = 0;
    int level_ = 0;
    int timeLeft_ = 0;
    int timeLimit_ = 0;
    // The clock: a time unit every framesPerTick frames.
    int framesPerTick_ = 12;
    int tickCountdown_ = 0;
    int prevTimeLeft_ = 0;
    int ticksThisLevel_ = 0;
    int ballsToClear_ = 0;
    int chain_ = 0;
    int timeBar_ = 0;
    int moves_ = 0;
    // Frames left of what is on show.
    int blinkCountdown_ = 3;
    int levelEndCountdown_ = 0;
    int gameOverCountdown_ = 0;
    int noMoveCountdown_ = 0;
    int idleFrames_ = 0;
    int demoWait_ = 0;
    // Where a pause and an open panel go back to.
    int pausedState_ = kTitle;
    int panelReturnState_ = kTitle;
    int musicIndex_ = PlayLayout::kFirstMusic;
    Cell selection_;
    Cell swapFirst_;
    Cell swapSecond_;
    Cell hint_[2];
    bool demo_ = false;
    bool easy_ = false;
    bool gameOn_ = false;
    bool sidePanelFilled_ = false;
    bool pauseOn_ = false;
    bool autoMoveUsed_ = false;
    bool movesShown_ = true;
    // The last pass moved a ball; the refill makes no stones while a dead board clears.
    bool moved_ = false;
    bool noStones_ = false;
    bool clockShown_ = true;
    bool helpOpen_ = false;
    bool scoresOpen_ = false;
    bool confirmOpen_ = false;
    bool banners_[4] = {};
    bool keptGameOffered_ = false;
};
