#include "game/GameFlow.h"

#include <algorithm>
#include <cstdio>

#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "game/Board.h"
#include "game/BoardView.h"
#include "game/GameRules.h"
#include "game/PlayAutomation.h"
#include "game/PlayInput.h"
#include "game/PlayScreen.h"
#include "game/SprongyCanvas.h"
#include "game/SprongySprite.h"
#include "graphics/Rectangle.h"
#include "resources/PlayLayout.h"
#include "runtime/Synchronized.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "store/Setting.h"
#include "store/User.h"

using enum SprongyCanvas::State;

namespace {

constexpr int kBlinkPeriod = 5;

}  // namespace

GameFlow::GameFlow(SprongyCanvas& owner)
    : canvas(owner), screen(owner.screen), view(owner.view), input(owner.input), automation(owner.automation) {}

bool GameFlow::isRunning(int state) { return state == kWaiting || state == kCascading; }

// The frame step: the shown score catches up, popups fade, balls blink, and the state
// of play takes its step.
void GameFlow::step() {
    int shown = screen.scoreDisplay->getValue();
    int next = GameRules::nextShownScore(shown, score);
    if (next != shown) screen.scoreDisplay->setValue(next);

    if (popupCountdown > 0) {
        popupCountdown -= 1;
        if (popupCountdown == 40) {
            screen.popupNumber->fadeTo(0, 30);
            screen.popupNumber->moveTo(screen.popupNumber->getX(), screen.popupNumber->getY() - 30, 30);
        }
        if (popupCountdown == 0) {
            screen.popupBubble->setVisible(false);
            screen.popupNumber->setVisible(false);
        }
    }

    blinkCountdown -= 1;
    if (blinkCountdown == 0) {
        view.blinkStep();
        blinkCountdown = kBlinkPeriod;
    }

    switch (state) {
    case kTitle:
        // A player typing a name, or asked a question, is not leaving the game alone.
        if (!screen.highScores->isEnteringName() && !screen.confirm->isAsking()) {
            idleFrames += 1;
            if (idleFrames == 400) automation.postAction("STARTDEMO");
        }
        break;
    case kWaiting: stepWaiting(); break;
    case kSwapping: stepSwapping(); break;
    case kSwappingBack: stepSwappingBack(); break;
    case kCascading: stepCascading(); break;
    case kLevelEnd: stepLevelEnd(); break;
    case kLevelStart: stepLevelStart(); break;
    case kGameOver: stepGameOver(); break;
    case kDemoWait:
        demoWait += 1;
        if (demoWait == 30) {
            state = kWaiting;
            automation.postAction("AUTOMOVE");
        }
        break;
    default: break;
    }
}

void GameFlow::syncCaptions() {
    const bool demoShown = demo && state != kTitle && state != kMenu && state != kOptions;
    if (screen.demoCaption->isVisible() != demoShown) screen.demoCaption->setVisible(demoShown);
    const bool panelOver = screen.panelShown(screen.instructions.get()) || screen.panelShown(screen.options.get()) ||
                           screen.panelShown(screen.menuPicture.get()) || screen.panelShown(screen.highScores.get()) ||
                           screen.confirm->isAsking();
    const bool keysShown = screen.pausePicture->isVisible() && !panelOver;
    if (screen.pressKeySprite->isVisible() != keysShown) screen.pressKeySprite->setVisible(keysShown);
}

void GameFlow::stepWaiting() {
    tickCountdown -= 1;
    if (tickCountdown == 0) {
        timeLeft -= 1;
        shrinkTimeBar();
        ticksThisLevel += 1;
        if (timeLeft < 1)
            gameOver();
        else if (!demo && GameRules::warns(timeLeft))
            canvas.playSound(PlayLayout::kWarningSound);
        tickCountdown = framesPerTick;
    }
    // The board shakes in the last few time units.
    if (timeLeft < 6)
        view.placeAllBalls(true);
    else if (prevTimeLeft < 6)
        view.placeAllBalls(false);
    prevTimeLeft = timeLeft;
}

void GameFlow::waitForMove() {
    if (demo) {
        automation.showHint();
        state = kDemoWait;
        demoWait = 0;
    } else {
        state = kWaiting;
    }
}

void GameFlow::takeFromBallsToClear(int balls) {
    ballsToClear = std::max(ballsToClear - balls, 0);
    screen.ballsDisplay->setValue(ballsToClear);
}

void GameFlow::stepSwapping() {
    if (!view.allAtRest()) return;
    if (view.detectLines(canvas.board->halfRows() - 1) == 0) {
        state = kSwappingBack;
        canvas.board->clearMarks();
        view.swapBalls();
        return;
    }
    state = kCascading;
    if (!demo) canvas.playSound(PlayLayout::kLinesSound);
    scoreLines();
    takeFromBallsToClear(canvas.board->markedTotal());
    view.cascadeStep();
}

void GameFlow::stepSwappingBack() {
    if (view.allAtRest()) waitForMove();
}

void GameFlow::stepCascading() {
    if (noMoveCountdown > 0)
        noMoveCountdown -= 1;
    else
        screen.noMoveBanner->setVisible(false);
    if (!view.allAtRest()) return;
    if (view.moved) {
        view.moved = false;
        if (!view.dropStep() && !demo) canvas.playSound(PlayLayout::kSettledSound);
        return;
    }
    view.noStones = false;
    screen.noMoveBanner->setVisible(false);
    if (view.detectLines(canvas.board->halfRows() - 1) > 0) {
        takeFromBallsToClear(canvas.board->markedTotal());
        chain += 1;
        chainBonus();
        if (!demo) canvas.playSound(PlayLayout::kLinesSound);
        view.cascadeStep();
        return;
    }
    canvas.board->clearMarks();
    if (view.countMoves() > 0) {
        if (ballsToClear < 1) {
            beginLevelEnd();
        } else {
            chain = 0;
            waitForMove();
        }
        return;
    }
    // A dead board: the stones fly out, or the bottom row when there are none; neither
    // scores nor counts towards the level.
    if (canvas.board->markStones() == 0) canvas.board->markBottomRow();
    view.noStones = true;
    screen.noMoveBanner->setVisible(true);
    noMoveCountdown = 50;
    if (!demo) canvas.playSound(PlayLayout::kLinesSound);
    view.cascadeStep();
}

void GameFlow::beginLevelEnd() {
    state = kLevelEnd;
    screen.selectionMarker->setVisible(false);
    for (auto& marker : screen.hintMarkers) marker->setVisible(false);
    screen.timeBarSprite->setVisible(false);
    screen.timeCap->setVisible(false);
    screen.levelEndBanner->setVisible(true);
    setMusic(false);
    levelEndCountdown = 60;
}

void GameFlow::stepLevelEnd() {
    levelEndCountdown -= 1;
    if (levelEndCountdown == 30) {
        const PlayLayout::Place at = screen.popupNumberPlace();
        showPopup(GameRules::levelBonus(level), at.x, at.y, false);
    }
    if (levelEndCountdown == 0) {
        if (!demo) score += GameRules::levelBonus(level);
        view.slideBallsOut();
        if (!demo) canvas.playSound(PlayLayout::kLevelBonusSound);
    }
    if (levelEndCountdown < 0 && view.allAtRest()) {
        screen.popupBubble->setVisible(false);
        screen.popupNumber->setVisible(false);
        screen.timeBarSprite->setVisible(true);
        screen.timeCap->setVisible(true);
        state = kLevelStart;
        if (!view.fillBoard(true)) {
            fillFailed();
            return;
        }
        nextLevel();
        screen.levelEndBanner->setVisible(false);
    }
}

void GameFlow::stepLevelStart() {
    if (timeBar != timeLeft || !view.allAtRest()) {
        if (timeBar < timeLeft) growTimeBar();
        return;
    }
    setMusic(true);
    state = kWaiting;
    screen.timeCap->setVisible(true);
    if (demo) waitForMove();
}

void GameFlow::stepGameOver() {
    gameOverCountdown -= 1;
    if (gameOverCountdown == 140) screen.timeUpBanner->setVisible(false);
    if (gameOverCountdown == 100 && !demo) {
        screen.gameOverBanner->setVisible(true);
        canvas.playSound(PlayLayout::kGameOverSound);
    }
    if (gameOverCountdown == 0) endGame(true);
}

void GameFlow::nextLevel() {
    screen.autoMoveButton->setState(ButtonSprite::kNormal);
    timeLeft = timeLimit;
    screen.timeDisplay->setValue(timeLimit);
    prevTimeLeft = timeLimit;
    level += 1;
    ticksThisLevel = 0;
    ballsToClear = GameRules::ballsToClear(level, easy, demo);
    screen.ballsDisplay->setValue(ballsToClear);
    framesPerTick = tickCountdown = easy ? 24 : 12;
    screen.levelDisplay->setValue(level);
}

void GameFlow::startGame(bool demoGame) {
    lang::Synchronized guard(&canvas, true);
    if (!canvas.playReady) return;
    demo = demoGame;
    if (demo) {
        screen.newGameButton->setState(ButtonSprite::kNormal);
        screen.pauseButton->setState(ButtonSprite::kDisabled);
    } else {
        screen.newGameButton->setState(ButtonSprite::kDisabled);
        screen.pauseButton->setState(ButtonSprite::kNormal);
        showInstructions(false);
    }
    screen.resumeButton->setState(ButtonSprite::kDisabled);
    showHighScores(false);
    screen.showBoard(true);

    User* store = canvas.user();
    easy = store && store->get(settings::kEasy) == 1;
    view.kindSpan = easy ? view.kindLimit - 1 : view.kindLimit;

    musicIndex = PlayLayout::kFirstMusic;
    state = kWaiting;
    score = 0;
    level = 0;
    nextLevel();
    screen.scoreDisplay->setValue(0);
    screen.levelDisplay->setValue(level);
    screen.scoreDisplay->setVisible(true);
    screen.levelDisplay->setVisible(true);
    screen.timeBarSprite->setVisible(true);
    screen.timeCap->setVisible(true);
    for (auto& marker : screen.hintMarkers) marker->setVisible(false);
    screen.selectionMarker->setVisible(false);
    screen.popupBubble->setVisible(false);
    screen.popupNumber->setVisible(false);
    screen.levelEndBanner->setVisible(false);
    // Nothing of the game before may reach into this one: not a demo's game-over banner,
    // not a dead board being cleared (its banner, and no stones until it settles), not
    // the demo's balls still flying off.
    screen.timeUpBanner->setVisible(false);
    screen.noMoveBanner->setVisible(false);
    view.noStones = false;
    noMoveCountdown = 0;
    view.moved = false;
    view.stopFlyingBalls();

    if (!view.fillBoard(false)) {
        fillFailed();
        return;
    }
    fillTimeBar();
    setMusic(true);
    if (demo) waitForMove();
    syncCaptions();
}

void GameFlow::gameOver() {
    setMusic(false);
    state = kGameOver;
    screen.movesDisplay->setVisible(false);
    for (auto& marker : screen.hintMarkers) marker->setVisible(false);
    screen.selectionMarker->setVisible(false);
    screen.timeBarSprite->setVisible(false);
    screen.timeCap->setVisible(false);
    screen.timeUpBanner->setFrame(0);
    screen.timeUpBanner->setAnimation(1, true);
    screen.timeUpBanner->setVisible(true);
    view.launchAll();
    if (!demo) canvas.playSound(PlayLayout::kTimeUpSound);
    gameOverCountdown = 150;
}

void GameFlow::endGame(bool record) {
    lang::Synchronized guard(&canvas, true);
    if (!canvas.playReady) return;
    view.stopFlyingBalls();
    state = kTitle;
    screen.newGameButton->setState(ButtonSprite::kNormal);
    screen.pauseButton->setState(ButtonSprite::kDisabled);
    screen.resumeButton->setState(ButtonSprite::kDisabled);
    // The title has no move to make and no clock: "End this game" must not leave them.
    screen.autoMoveButton->setState(ButtonSprite::kDisabled);
    screen.timeBarSprite->setVisible(false);
    screen.timeCap->setVisible(false);
    screen.gameOverBanner->setVisible(false);
    if (record) {
        screen.highScores->newHighScore(level, score);
        showHighScores(true);
    }
    screen.showBoard(false);
    screen.pausePicture->setVisible(false);
    idleFrames = 0;
    syncCaptions();
}

void GameFlow::fillFailed() {
    std::fprintf(stderr,
                 "sprongle: %d ball kind(s) cannot fill a board without lines and with a move; back to the title\n",
                 std::max(view.kindSpan - 1, 0));
    endGame(false);
}

void GameFlow::setMusic(bool on) {
    if (on && !demo) {
        musicIndex = level > 4 ? PlayLayout::kLaterMusic : PlayLayout::kFirstMusic;
        canvas.loopSound(musicIndex);
    } else {
        canvas.stopSound(musicIndex);
    }
}

void GameFlow::showPopup(int points, int x, int y, bool floating) {
    screen.popupNumber->setValue(points);
    screen.popupNumber->setColorFactors(128, 128, 128, 128);
    screen.popupNumber->setLocation(x + screen.popupBubble->getWidth() / 2, y + screen.popupBubble->getHeight());
    if (floating) {
        popupCountdown = 50;
        screen.popupNumber->setVisible(true);
    } else {
        popupCountdown = 0;
        screen.popupBubble->setColorFactors(128, 128, 128, 128);
        screen.popupBubble->setLocation(x, y);
        screen.popupBubble->setVisible(true);
        screen.popupNumber->setVisible(true);
    }
}

void GameFlow::popupAtFirstMarked(int points) {
    // The ball's board coordinates are used as they are, although the popup lives on the
    // canvas: the popup appears that far up and left of the ball.
    for (int h = 0; h < canvas.board->halfRows(); ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (canvas.board->exists(c, h) && canvas.board->marked(c, h)) {
                SprongySprite* ball = view.ballSprite(h, c);
                showPopup(points, ball->getX(), ball->getY(), true);
                return;
            }
        }
    }
    showPopup(points, 200, 200, true);
}

void GameFlow::scoreLines() {
    int marked = canvas.board->markedTotal();
    int points = GameRules::linePoints(marked, canvas.board->kindsMarked(), level, easy);
    if (marked >= 4) popupAtFirstMarked(points);
    if (!demo) score += points;
}

void GameFlow::chainBonus() {
    int points = GameRules::chainPoints(chain, canvas.board->markedTotal(), level, easy);
    popupAtFirstMarked(points);
    if (!demo) {
        canvas.playSound(PlayLayout::kCascadeSound);
        score += points;
    }
}

void GameFlow::fillTimeBar() {
    timeBar = timeLimit;
    drawTimeBar();
}

void GameFlow::growTimeBar() {
    if (timeBar < timeLeft) timeBar = std::min(timeBar + 2, timeLeft);
    drawTimeBar();
}

void GameFlow::shrinkTimeBar() {
    if (timeBar > 0) timeBar -= 1;
    drawTimeBar();
}

void GameFlow::drawTimeBar() {
    // One time unit is two pixels of bar.
    const PlayLayout::Place bar = screen.timeBarPlace();
    const PlayLayout::Place offset = canvas.layout.place(PlayLayout::kTimeBarOffset);
    const PlayLayout::Place capOffset = canvas.layout.place(PlayLayout::kTimeCapOffset);
    int length = offset.x + bar.x + 2 * timeBar;
    Rectangle clip(0, 0, length, 480);
    screen.timeBarSprite->setClipRect(&clip);
    screen.timeCap->setLocation(capOffset.x + length, capOffset.y + offset.y + bar.y);
}

void GameFlow::togglePause() {
    if (state == kPaused) {
        screen.pausePicture->setVisible(false);
        screen.showBoard(true);
        showHighScores(false);
        showInstructions(false);
        showMenu(false);
        showOptions(false);
        state = pausedState;
        if (state != kTitle) setMusic(true);
        screen.resumeButton->setState(ButtonSprite::kDisabled);
        screen.pauseButton->setState(state != kTitle ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
        screen.newGameButton->setState(state == kTitle ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    } else {
        setMusic(false);
        screen.pauseButton->setState(ButtonSprite::kDisabled);
        screen.resumeButton->setState(ButtonSprite::kNormal);
        pausedState = state;
        state = kPaused;
        screen.pausePicture->setVisible(true);
        // The board cannot be studied while the clock stands still.
        screen.showBoard(false);
    }
}

void GameFlow::showHighScores(bool on) {
    lang::Synchronized guard(&canvas, true);
    screen.highScores->setVisible(on);
}

void GameFlow::showInstructions(bool on) {
    if (screen.instructions->isVisible() != on) screen.instructions->setVisible(on);
}

void GameFlow::showMenu(bool on) {
    if (on) {
        showInstructions(false);
        showOptions(false);
        showHighScores(false);
        state = kMenu;
    }
    screen.menuPicture->setVisible(on);
    screen.quitButton->setState(on ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    screen.returnButton->setState(on ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    bool gameRunning = isRunning(panelReturnState) || panelReturnState == kPaused;
    screen.endGameButton->setState(on && !demo && gameRunning ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
}

void GameFlow::showOptions(bool on) {
    lang::Synchronized guard(&canvas, true);
    if (on) {
        showInstructions(false);
        showMenu(false);
        showHighScores(false);
        state = kOptions;
    }
    screen.options->setVisible(on);
}

void GameFlow::toggleSound() {
    canvas.setSoundEnabled(!canvas.soundEnabled);
    if (canvas.soundEnabled && !demo && isRunning(state)) setMusic(true);
    screen.showSoundState();
}

void GameFlow::endDemo() { endGame(false); }
