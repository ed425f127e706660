/*
 * Runs a game one frame at a time: step() does the work shared by all states, then hands the frame
 * to a handler chosen by the play state. A move goes from beginSwap to stepSwapping, which either
 * swaps back or starts a cascade; stepCascading repeats until the board settles and leads on to
 * waiting, the level's end or the clearing of a dead board. The handlers that move balls wait for
 * view.allAtRest() before they go on. Lines pass between methods as marks on the board, so scoring
 * and counting must come after a detection and before the launch.
 */
#include "game/GameFlow.h"

#include <cstdio>

#include "game/Board.h"
#include "game/BoardView.h"
#include "game/GameRules.h"
#include "game/PlayHost.h"
#include "game/PlayScreen.h"
#include "game/PlaySounds.h"
#include "game/SprongySprite.h"
#include "resources/PlayLayout.h"
#include "screens/HighScoreSprite.h"

using enum PlayState::State;
using Cell = PlayState::Cell;
using Panel = PlayState::Panel;

GameFlow::GameFlow(BoardView& boardView, PlayScreen& playScreen, PlaySounds& soundSystem, PlayHost& window)
    : view(boardView), screen(playScreen), sounds(soundSystem), host(window) {}

void GameFlow::loaded() {
    view.stopFlyingBalls();
    play.loaded(host.easyChosen());
}

// The frame step: the shown score catches up, popups fade, balls blink, and the state
// of play takes its step.
void GameFlow::step() {
    play.catchUpScore();
    screen.stepPopup();
    if (play.blinkDue()) view.blinkStep();

    switch (play.state()) {
    case kTitle:
        // The action is answered by PlayAutomation::onAction, which checks for the title once more
        // before it starts the demo.
        if (play.idleStep(screen.highScores->isEnteringName() || play.panelShown(Panel::kConfirm)))
            host.postAction("STARTDEMO");
        break;
    case kWaiting: stepWaiting(); break;
    case kSwapping: stepSwapping(); break;
    case kSwappingBack: stepSwappingBack(); break;
    case kCascading: stepCascading(); break;
    case kLevelEnd: stepLevelEnd(); break;
    case kLevelStart: stepLevelStart(); break;
    case kGameOver: stepGameOver(); break;
    case kDemoWait:
        // This action leads to playHint() and not to autoMove(), so the demo's moves do not go
        // through useAutoMove().
        if (play.demoWaitStep()) host.postAction("AUTOMOVE");
        break;
    default: break;
    }
}

void GameFlow::stepWaiting() {
    // The end of time and the warning are looked at only when the clock has stepped, so a warning
    // is not repeated on the frames between.
    if (play.clockStep()) {
        if (play.timeLeft() < 1)
            gameOver();
        else if (!play.demo() && GameRules::warns(play.timeLeft()))
            sounds.playEffect(PlayLayout::kWarningSound);
    }
    // The board shakes in the last few time units.
    if (play.timeLeft() < 6)
        view.placeAllBalls(true);
    else if (play.prevTimeLeft() < 6)
        view.placeAllBalls(false);
    // This has to come last: the test above needs the time of the previous pass. When the time
    // rises from 5 to 60, say, the balls are put straight once and then left alone.
    play.rememberTime();
}

void GameFlow::waitForMove() {
    Board* board = view.board();
    play.waitForMove({board->hintC1(), board->hintH1()}, {board->hintC2(), board->hintH2()});
}

// The pair is kept in the play state because stepSwapping needs the same two cells again when the
// swap makes no line.
void GameFlow::beginSwap(Cell first, Cell second) {
    play.beginSwap(first, second);
    view.swapBalls(first, second);
}

void GameFlow::playHint() {
    Board* board = view.board();
    beginSwap({board->hintC1(), board->hintH1()}, {board->hintC2(), board->hintH2()});
}

void GameFlow::autoMove() {
    play.useAutoMove();
    playHint();
}

// The lines found are taken from the balls to clear.
void GameFlow::takeLines() { play.takeFromBallsToClear(view.board()->markedTotal()); }

void GameFlow::stepSwapping() {
    if (!view.allAtRest()) return;
    Board* board = view.board();
    // Without a line the swap is undone by swapping the same pair once more, and stepSwappingBack
    // waits for that glide to end.
    if (view.detectLines(board->halfRows() - 1) == 0) {
        play.swapBack();
        board->clearMarks();
        view.swapBalls(play.swapFirst(), play.swapSecond());
        return;
    }
    play.beginCascade();
    if (!play.demo()) sounds.playEffect(PlayLayout::kLinesSound);
    // Points and count are both read from the marks, so they are taken before cascadeStep sends
    // the marked balls off.
    scoreLines();
    takeLines();
    cascadeStep();
}

void GameFlow::stepSwappingBack() {
    if (view.allAtRest()) waitForMove();
}

// Lines fly out, and the balls above fall at once.
void GameFlow::cascadeStep() {
    view.launchMarked();
    // Cleared before the pass, so that the answer of dropStep does not carry over movement from an
    // earlier one.
    play.setMoved(false);
    dropStep();
}

// Makes one gravity pass and answers whether another is needed: either balls moved without lining
// up, or a new line has just been launched.
bool GameFlow::dropStep() {
    if (view.fallStep() == 0) return play.moved();
    // Balls that fell into a line: a cascade.
    takeLines();
    if (!play.demo()) sounds.playEffect(PlayLayout::kLinesSound);
    // The chain is raised first because chainBonus works out its points from it.
    play.addChain();
    chainBonus();
    view.launchMarked();
    // The launched line has left new gaps, so another pass is due whatever the flag said before.
    play.setMoved(true);
    return true;
}

void GameFlow::stepCascading() {
    play.deadBoardStep();
    if (!view.allAtRest()) return;
    // While the flag is set, each rest is followed by one more pass. The pass that moves nothing
    // plays the settling sound, and the next frame goes on to the checks below.
    if (play.moved()) {
        play.setMoved(false);
        if (!dropStep() && !play.demo()) sounds.playEffect(PlayLayout::kSettledSound);
        return;
    }
    play.endDeadBoard();
    Board* board = view.board();
    // With all falling over, the board is searched once more; lines found now were not made by a
    // swap, so they count as a further link of the chain.
    if (view.detectLines(board->halfRows() - 1) > 0) {
        takeLines();
        play.addChain();
        chainBonus();
        if (!play.demo()) sounds.playEffect(PlayLayout::kLinesSound);
        cascadeStep();
        return;
    }
    board->clearMarks();
    if (view.countMoves() > 0) {
        // The level's end is decided only on a settled board that still has a move. If the target
        // is reached on a dead board, that board is cleared first and the level ends after it
        // settles.
        if (play.ballsToClear() < 1) {
            beginLevelEnd();
        } else {
            play.resetChain();
            waitForMove();
        }
        return;
    }
    // A dead board: the stones fly out, or the bottom row when there are none; neither
    // scores nor counts towards the level.
    if (board->markStones() == 0) board->markBottomRow();
    // Only the balls launched here go without points: those that line up while the rest falls pass
    // through dropStep like any cascade.
    play.beginDeadBoard();
    if (!play.demo()) sounds.playEffect(PlayLayout::kLinesSound);
    cascadeStep();
}

void GameFlow::beginLevelEnd() {
    play.beginLevelEnd();
    setMusic(false);
}

void GameFlow::stepLevelEnd() {
    // The countdown marks three moments: at 30 the bonus is shown, at 0 it is added and the balls
    // slide out, and below 0 the refill waits until they have gone.
    const int left = play.levelEndStep();
    if (left == 30) screen.popupLevelBonus(GameRules::levelBonus(play.level()));
    if (left == 0) {
        play.addScore(GameRules::levelBonus(play.level()));
        view.slideBallsOut();
        if (!play.demo()) sounds.playEffect(PlayLayout::kLevelBonusSound);
    }
    if (left < 0 && view.allAtRest()) {
        screen.hidePopup();
        play.beginLevelStart();
        if (!fillBoard(true)) {
            fillFailed();
            return;
        }
        // The level goes up only after the new board is filled, so a failed fill ends the game on
        // the level just finished.
        play.nextLevel();
    }
}

void GameFlow::stepLevelStart() {
    // The bar has to match the time left and the dropped balls have to lie still; whichever is
    // later holds the level back.
    if (play.timeBar() != play.timeLeft() || !view.allAtRest()) {
        play.growTimeBar();
        return;
    }
    setMusic(true);
    play.levelStarted();
    if (play.demo()) waitForMove();
}

void GameFlow::stepGameOver() {
    const int left = play.gameOverStep();
    if (left == 100 && !play.demo()) sounds.playEffect(PlayLayout::kGameOverSound);
    if (left == 0) endGame(true);
}

bool GameFlow::fillBoard(bool dropIn) {
    // The selection and the chain belong to the board being replaced, so both go before the fill.
    play.clearSelection();
    play.resetChain();
    return view.fillBoard(dropIn);
}

void GameFlow::startGame(bool demoGame) {
    const bool easy = host.easyChosen();
    play.startGame(demoGame, easy);
    // The view must know the option before the fill, since it decides how many kinds are drawn.
    view.setEasy(easy);
    screen.hidePopup();
    // Nothing of the game before may reach into this one: not the demo's balls still
    // flying off.
    view.stopFlyingBalls();

    if (!fillBoard(false)) {
        fillFailed();
        return;
    }
    play.fillTimeBar();
    // In a demo this call stops the music, because setMusic starts it only for a player's game.
    setMusic(true);
    if (play.demo()) waitForMove();
}

// Later levels are filled by the view, so it has to follow the kept game's option and not the one
// chosen now.
void GameFlow::continued() { view.setEasy(play.easy()); }

void GameFlow::gameOver() {
    setMusic(false);
    play.gameOver();
    view.launchAll();
    if (!play.demo()) sounds.playEffect(PlayLayout::kTimeUpSound);
}

void GameFlow::endGame(bool record) {
    view.stopFlyingBalls();
    // Level and score are handed over while the play state still holds the finished game.
    if (record) screen.highScores->newHighScore(play.level(), play.score());
    play.endGame(record);
}

void GameFlow::fillFailed() {
    std::fprintf(stderr,
                 "sprongle: %d ball kind(s) cannot fill a board without lines and with a move; back to the title\n",
                 view.kindsShort());
    endGame(false);
}

void GameFlow::setMusic(bool on) {
    if (on && !play.demo())
        sounds.loopMusic(play.chooseMusic());
    else
        sounds.stopMusic(play.musicIndex());
}

void GameFlow::popupAtFirstMarked(int points) {
    // The ball's board coordinates are used as they are, although the popup lives on the
    // canvas: the popup appears that far up and left of the ball.
    Board* board = view.board();
    // The search goes from the lowest half-row up and from left to right, so the popup stands at
    // the lowest marked ball, the leftmost of its row.
    for (int h = 0; h < board->halfRows(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (board->exists(c, h) && board->marked(c, h)) {
                SprongySprite* ball = view.ballSprite(h, c);
                screen.popup(points, ball->getX(), ball->getY());
                return;
            }
        }
    }
    // With no ball marked the points still appear, at a fixed place.
    screen.popup(points, 200, 200);
}

void GameFlow::scoreLines() {
    Board* board = view.board();
    int marked = board->markedTotal();
    int points = GameRules::linePoints(marked, board->kindsMarked(), play.level(), play.easy());
    // A line of three scores without a popup: on level 1 it adds 30 points silently.
    if (marked >= 4) popupAtFirstMarked(points);
    play.addScore(points);
}

void GameFlow::chainBonus() {
    int points = GameRules::chainPoints(play.chain(), view.board()->markedTotal(), play.level(), play.easy());
    popupAtFirstMarked(points);
    if (!play.demo()) sounds.playEffect(PlayLayout::kCascadeSound);
    play.addScore(points);
}

void GameFlow::togglePause() {
    if (play.togglePause())
        setMusic(false);
    else if (play.state() != kTitle)
        setMusic(true);
}

void GameFlow::openPanel(Panel panel) {
    // This comes before the pause and the opening, which both change the state to be remembered.
    if (panel == Panel::kMenu || panel == Panel::kOptions) play.rememberReturn();
    // A running game pauses under a panel opened from it.
    if (panel != Panel::kScores && panel != Panel::kConfirm && play.playing()) togglePause();
    play.openPanel(panel);
}

void GameFlow::closePanel(Panel panel) {
    // The play state answers whether the game should run on; only then is the pause lifted.
    if (play.closePanel(panel)) togglePause();
}

void GameFlow::showScoresFromOptions() {
    // The answer is dropped on purpose of the pause: acting on it, as closePanel does, would set
    // the game running under the scores.
    play.closePanel(Panel::kOptions);
    play.openPanel(Panel::kScores);
}

void GameFlow::toggleSound() {
    sounds.switchSound();
    if (sounds.soundOn() && !play.demo() && PlayState::isRunning(play.state())) setMusic(true);
}
