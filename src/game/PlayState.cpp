/*
 * Moves play from state to state and counts its frames. The begin and end verbs set state_
 * together with the flags, banners and countdowns that go with it; the step methods advance a
 * countdown by one and answer with it or with whether something is due, and acting on that is left
 * to the caller. A round runs from waitForMove() through beginSwap() and beginCascade() back to
 * waiting. A pause goes back to pausedState_, a closed menu or options panel to panelReturnState_.
 * write() stores the whole as a paused game, and read() takes back nothing else.
 */
#include "game/PlayState.h"

#include <algorithm>

#include "game/GameRules.h"
#include "game/SaveRecord.h"

namespace {

constexpr int kBlinkPeriod = 5;
constexpr int kDemoDue = 400;
constexpr int kDemoAfterLoading = 300;
constexpr int kDemoMoveWait = 30;
constexpr int kLevelEndFrames = 60;
constexpr int kGameOverFrames = 150;
// Both marks are read off gameOverCountdown_, which runs down from 150: the time-up banner goes on
// the 10th step, and the game-over banner comes on the 50th.
constexpr int kTimeUpGoes = 140;
constexpr int kGameOverShows = 100;
constexpr int kNoMoveFrames = 50;

}  // namespace

// Relies on the enum's numbers: waiting to cascading are 1 to 4 without a gap. kDemoWait is 11, so
// a demo between two moves does not count as running.
bool PlayState::isRunning(int state) { return state >= kWaiting && state <= kCascading; }

// timeLeft_ takes the limit only in nextLevel(), so a game started before this is set has 0 units
// to play.
void PlayState::setTimeLimit(int units) { timeLimit_ = units; }

void PlayState::loaded(bool easyOption) {
    easy_ = easyOption;
    musicIndex_ = PlayLayout::kFirstMusic;
    endGame(false);
    // Must follow endGame(), which sets the count to 0.
    idleFrames_ = kDemoAfterLoading;
}

void PlayState::startGame(bool demoGame, bool easyOption) {
    demo_ = demoGame;
    easy_ = easyOption;
    gameOn_ = true;
    sidePanelFilled_ = true;
    pauseOn_ = false;
    scoresOpen_ = false;
    if (!demo_) helpOpen_ = false;
    musicIndex_ = PlayLayout::kFirstMusic;
    state_ = kWaiting;
    score_ = 0;
    shownScore_ = 0;
    level_ = 0;
    // level_ goes from 0 to 1 in here, and the balls to clear depend on easy_ and demo_ too, so
    // all three must be set before.
    nextLevel();
    clockShown_ = true;
    hideHint();
    selection_ = Cell();
    // Nothing of the game before may reach into this one: not a demo's game-over banner,
    // not a dead board being cleared (its banner, and no stones until it settles).
    for (Banner banner : {Banner::kLevelEnd, Banner::kTimeUp, Banner::kNoMove})
        banners_[static_cast<int>(banner)] = false;
    noStones_ = false;
    noMoveCountdown_ = 0;
    moved_ = false;
}

void PlayState::nextLevel() {
    autoMoveUsed_ = false;
    timeLeft_ = timeLimit_;
    prevTimeLeft_ = timeLimit_;
    level_ += 1;
    ticksThisLevel_ = 0;
    ballsToClear_ = GameRules::ballsToClear(level_, easy_, demo_);
    // An easy game's time unit lasts twice as long: 100 units take 2400 frames instead of 1200.
    // The countdown starts full, so the level's first unit is a whole one.
    framesPerTick_ = tickCountdown_ = easy_ ? 24 : 12;
    banners_[static_cast<int>(Banner::kLevelEnd)] = false;
}

// demo_ may be cleared only after it has decided about the side panel. With `record` the scores
// open over the title, and idleStep() does not count until they are closed.
void PlayState::endGame(bool record) {
    state_ = kTitle;
    gameOn_ = false;
    pauseOn_ = false;
    clockShown_ = false;
    selection_ = Cell();
    hideHint();
    banners_[static_cast<int>(Banner::kGameOver)] = false;
    // The title after a demo is a fresh one: the demo's numbers were never the player's.
    if (demo_) sidePanelFilled_ = false;
    demo_ = false;
    if (record) scoresOpen_ = true;
    idleFrames_ = 0;
}

void PlayState::catchUpScore() { shownScore_ = GameRules::nextShownScore(shownScore_, score_); }

// In a fresh state the countdown is 3, so the first blink falls on the third call and the next
// ones five calls apart.
bool PlayState::blinkDue() {
    blinkCountdown_ -= 1;
    if (blinkCountdown_ != 0) return false;
    blinkCountdown_ = kBlinkPeriod;
    return true;
}

// A busy frame is not counted, but it does not reset the count either. The test is for equality,
// so the answer is true once, at 400; the count then runs on until endGame() or closePanel() sets
// it to 0.
bool PlayState::idleStep(bool busy) {
    // A key in the demo starts a new game, which would drop a kept game: while one is
    // offered the title waits for the player's choice.
    if (busy || keptGameOffered_ || openPanel() != Panel::kNone) return false;
    idleFrames_ += 1;
    return idleFrames_ == kDemoDue;
}

// timeLeft_ has no floor here and running out of time changes no state: the caller has to look at
// timeLeft() and end the game.
bool PlayState::clockStep() {
    tickCountdown_ -= 1;
    if (tickCountdown_ != 0) return false;
    timeLeft_ -= 1;
    shrinkTimeBar();
    ticksThisLevel_ += 1;
    tickCountdown_ = framesPerTick_;
    return true;
}

// waitForMove() sets the count to 0, so the 30th call is the one that makes the move due. The hint
// stays on show until beginSwap() hides it.
bool PlayState::demoWaitStep() {
    demoWait_ += 1;
    if (demoWait_ != kDemoMoveWait) return false;
    state_ = kWaiting;
    return true;
}

// In a player's game the two cells are ignored, and a hint already on show stays as it is.
void PlayState::waitForMove(Cell hintFirst, Cell hintSecond) {
    if (demo_) {
        hint_[0] = hintFirst;
        hint_[1] = hintSecond;
        state_ = kDemoWait;
        demoWait_ = 0;
    } else {
        state_ = kWaiting;
    }
}

void PlayState::select(Cell cell) { selection_ = cell; }

void PlayState::clearSelection() { selection_ = Cell(); }

void PlayState::hideHint() { hint_[0] = hint_[1] = Cell(); }

void PlayState::ballLeft(Cell cell) {
    if (selection_ == cell) selection_ = Cell();
}

// swapBack() leaves the two cells alone, so the same pair serves for the way back.
void PlayState::beginSwap(Cell first, Cell second) {
    selection_ = Cell();
    hideHint();
    swapFirst_ = first;
    swapSecond_ = second;
    state_ = kSwapping;
}

void PlayState::useAutoMove() { autoMoveUsed_ = true; }

void PlayState::swapBack() { state_ = kSwappingBack; }

void PlayState::beginCascade() { state_ = kCascading; }

// More balls may go than the level still asks for: 3 left and 5 gone gives 0, not -2.
void PlayState::takeFromBallsToClear(int balls) { ballsToClear_ = std::max(ballsToClear_ - balls, 0); }

void PlayState::addScore(int points) {
    if (!demo_) score_ += points;
}

void PlayState::movesCounted(int count) {
    moves_ = count;
    // The early return leaves movesShown_ as it was: a counter hidden by gameOver() stays hidden
    // until a count above 0.
    if (count == 0) {
        hideHint();
        return;
    }
    // Game over hides the counter; the next count brings it back.
    movesShown_ = true;
}

// The banner and the ban on stones can end apart: deadBoardStep() takes the banner off after its
// frames, while noStones_ holds until endDeadBoard().
void PlayState::beginDeadBoard() {
    noStones_ = true;
    banners_[static_cast<int>(Banner::kNoMove)] = true;
    noMoveCountdown_ = kNoMoveFrames;
}

void PlayState::endDeadBoard() {
    noStones_ = false;
    banners_[static_cast<int>(Banner::kNoMove)] = false;
}

// Starting from 50, the first 50 calls only count down and the 51st hides the banner; calls after
// that change nothing.
void PlayState::deadBoardStep() {
    if (noMoveCountdown_ > 0)
        noMoveCountdown_ -= 1;
    else
        banners_[static_cast<int>(Banner::kNoMove)] = false;
}

// The way back to play needs nextLevel(), which takes the banner down, beginLevelStart(), which
// shows the clock again, and levelStarted().
void PlayState::beginLevelEnd() {
    state_ = kLevelEnd;
    selection_ = Cell();
    hideHint();
    clockShown_ = false;
    banners_[static_cast<int>(Banner::kLevelEnd)] = true;
    levelEndCountdown_ = kLevelEndFrames;
}

// Answers 59 on the first call and 0 on the 60th. It does not stop there, so the caller must act
// on 0.
int PlayState::levelEndStep() { return --levelEndCountdown_; }

void PlayState::beginLevelStart() {
    clockShown_ = true;
    state_ = kLevelStart;
}

void PlayState::levelStarted() { state_ = kWaiting; }

void PlayState::fillTimeBar() { timeBar_ = timeLimit_; }

// Grows by two a call but not past the time left: from 99 with 100 left it goes to 100. A bar
// already longer than that is left alone.
void PlayState::growTimeBar() {
    if (timeBar_ < timeLeft_) timeBar_ = std::min(timeBar_ + 2, timeLeft_);
}

void PlayState::shrinkTimeBar() {
    if (timeBar_ > 0) timeBar_ -= 1;
}

// gameOn_ stays true until endGame(), which is why keepable() has to rule this state out by
// itself.
void PlayState::gameOver() {
    state_ = kGameOver;
    movesShown_ = false;
    selection_ = Cell();
    hideHint();
    clockShown_ = false;
    banners_[static_cast<int>(Banner::kTimeUp)] = true;
    gameOverCountdown_ = kGameOverFrames;
}

int PlayState::gameOverStep() {
    gameOverCountdown_ -= 1;
    if (gameOverCountdown_ == kTimeUpGoes) banners_[static_cast<int>(Banner::kTimeUp)] = false;
    if (gameOverCountdown_ == kGameOverShows && !demo_) banners_[static_cast<int>(Banner::kGameOver)] = true;
    return gameOverCountdown_;
}

int PlayState::chooseMusic() {
    musicIndex_ = level_ > 4 ? PlayLayout::kLaterMusic : PlayLayout::kFirstMusic;
    return musicIndex_;
}

// Resuming also closes the help and the scores, which may have been opened over the pause, and
// restores the exact state left: a swap paused midway goes on as kSwapping.
bool PlayState::togglePause() {
    if (state_ == kPaused) {
        pauseOn_ = false;
        helpOpen_ = false;
        scoresOpen_ = false;
        state_ = pausedState_;
        return false;
    }
    pauseOn_ = true;
    selection_ = Cell();
    // Must come before state_ is overwritten. A paused game has already returned above, so
    // pausedState_ cannot become kPaused and trap the game there.
    pausedState_ = state_;
    state_ = kPaused;
    return true;
}

// The menu and the options replace state_, while the help, the scores and the question are flags
// laid over it. For the first two rememberReturn() must therefore run before this, while state_
// still tells where they were opened.
void PlayState::openPanel(Panel panel) {
    if (panel != Panel::kScores && panel != Panel::kConfirm) selection_ = Cell();
    switch (panel) {
    case Panel::kMenu:
    case Panel::kOptions:
        helpOpen_ = false;
        scoresOpen_ = false;
        state_ = panel == Panel::kMenu ? kMenu : kOptions;
        break;
    case Panel::kHelp: helpOpen_ = true; break;
    case Panel::kScores: scoresOpen_ = true; break;
    case Panel::kConfirm: confirmOpen_ = true; break;
    case Panel::kNone: break;
    }
}

bool PlayState::closePanel(Panel panel) {
    const bool resumes = closeOver(panel);
    // Back on the title the wait for the demo starts again.
    if (state_ == kTitle && openPanel() == Panel::kNone) idleFrames_ = 0;
    return resumes;
}

// Say the menu was opened over a waiting game, so that panelReturnState_ is kWaiting: closing it
// gives kPaused and true, and togglePause() can then lead on to pausedState_. Over a game that was
// already paused the return state is kPaused, which is not running, so the answer is false and the
// game stays paused.
bool PlayState::closeOver(Panel panel) {
    switch (panel) {
    case Panel::kMenu:
    case Panel::kOptions:
        // Closing a panel that is not open must leave state_ alone, or play would jump to an old
        // return state.
        if (state_ != (panel == Panel::kMenu ? kMenu : kOptions)) return false;
        state_ = panelReturnState_;
        if (demo_ || !isRunning(state_)) return false;
        // The game was paused when the panel opened over it.
        state_ = kPaused;
        return true;
    case Panel::kHelp: helpOpen_ = false; break;
    case Panel::kScores: scoresOpen_ = false; break;
    case Panel::kConfirm: confirmOpen_ = false; break;
    case Panel::kNone: break;
    }
    return false;
}

bool PlayState::panelShown(Panel panel) const {
    switch (panel) {
    case Panel::kConfirm: return confirmOpen_;
    case Panel::kMenu: return state_ == kMenu;
    case Panel::kOptions: return state_ == kOptions;
    case Panel::kHelp: return helpOpen_;
    case Panel::kScores: return scoresOpen_;
    case Panel::kNone: break;
    }
    return false;
}

PlayState::Panel PlayState::openPanel() const {
    // The order of the list decides: with the question open over the menu the answer is kConfirm.
    for (Panel panel : {Panel::kConfirm, Panel::kMenu, Panel::kOptions, Panel::kHelp, Panel::kScores})
        if (panelShown(panel)) return panel;
    return Panel::kNone;
}

bool PlayState::bannerShown(Banner banner) const { return banners_[static_cast<int>(banner)]; }

bool PlayState::shown(Button button) const {
    switch (button) {
    case Button::kNewGame: return !realGame();
    case Button::kContinue: return !realGame() && keptGameOffered_;
    case Button::kPause: return realGame() && !pauseOn_;
    case Button::kResume: return realGame() && pauseOn_;
    // The offer of a kept game stands on the automatic move's spot.
    case Button::kAutoMove: return gameOn_ && !autoMoveUsed_ && !shown(Button::kContinue);
    case Button::kOptions:
    case Button::kHelp:
    case Button::kMenu: return true;
    case Button::kQuit:
    case Button::kReturn: return state_ == kMenu;
    // state_ is kMenu by now, so the state under the menu decides: over the title, a level's end
    // or a game over there is no game to end.
    case Button::kEndGame:
        return state_ == kMenu && !demo_ && (isRunning(panelReturnState_) || panelReturnState_ == kPaused);
    }
    return false;
}

// During a swap, for example, the pause button passes every test while the automatic move fails
// the last one. At a level's end even the menu button is refused, though it is shown.
bool PlayState::enabled(Button button) const {
    if (!shown(button)) return false;
    // The menu's own buttons work only while it is open, and nothing else does then.
    const bool menuButton = button == Button::kQuit || button == Button::kReturn || button == Button::kEndGame;
    if (state_ == kMenu || menuButton) return state_ == kMenu && menuButton;
    // The question, the options and the help take every press for themselves.
    if (confirmOpen_ || helpOpen_ || state_ == kOptions) return false;
    // The title and the demo: a new game, and the panels.
    if (demo_ || state_ == kTitle) return button != Button::kAutoMove;
    // A game in play and a paused one; a level's end and start and a game over take none.
    if (state_ == kPaused) return button != Button::kAutoMove;
    if (!isRunning(state_)) return false;
    // The automatic move only while the board waits for one.
    return button != Button::kAutoMove || state_ == kWaiting;
}

bool PlayState::demoCaptionShown() const {
    return demo_ && state_ != kTitle && state_ != kMenu && state_ != kOptions;
}

bool PlayState::pressKeyShown() const { return pauseOn_ && openPanel() == Panel::kNone; }

bool PlayState::keepable() const {
    if (!realGame()) return false;
    // Paused, or under the menu or the options, the game stands in the state it was left in.
    const bool standing = state_ == kPaused || state_ == kMenu || state_ == kOptions;
    return state_ != kGameOver && state_ != kTitle && !(standing && pausedState_ == kGameOver);
}

// Works on a copy, so saving leaves the live game untouched. The order of the values is the
// format: nothing in the record names them, so a change here needs the same change in read().
void PlayState::write(SaveRecord& out) const {
    PlayState kept = *this;
    // A game already paused or covered keeps the pausedState_ it has; storing kPaused there would
    // leave nothing to resume.
    if (state_ != kPaused && state_ != kMenu && state_ != kOptions) kept.pausedState_ = state_;
    kept.state_ = kPaused;
    kept.pauseOn_ = true;
    kept.panelReturnState_ = kPaused;
    kept.selection_ = Cell();
    kept.helpOpen_ = kept.scoresOpen_ = kept.confirmOpen_ = false;
    for (int value : {kept.state_, kept.score_, kept.shownScore_, kept.level_, kept.timeLeft_, kept.timeLimit_,
                      kept.framesPerTick_, kept.tickCountdown_, kept.prevTimeLeft_, kept.ticksThisLevel_,
                      kept.ballsToClear_, kept.chain_, kept.timeBar_, kept.moves_, kept.blinkCountdown_,
                      kept.levelEndCountdown_, kept.gameOverCountdown_, kept.noMoveCountdown_, kept.idleFrames_,
                      kept.demoWait_, kept.pausedState_, kept.panelReturnState_, kept.musicIndex_})
        out.putInt(value);
    for (Cell cell : {kept.selection_, kept.swapFirst_, kept.swapSecond_, kept.hint_[0], kept.hint_[1]}) {
        out.putInt(cell.c);
        out.putInt(cell.h);
    }
    for (bool flag : {kept.demo_, kept.easy_, kept.gameOn_, kept.sidePanelFilled_, kept.pauseOn_, kept.autoMoveUsed_,
                      kept.movesShown_, kept.moved_, kept.noStones_, kept.clockShown_, kept.helpOpen_,
                      kept.scoresOpen_, kept.confirmOpen_})
        out.putBool(flag);
    for (bool banner : kept.banners_) out.putBool(banner);
}

// Fills a fresh object and copies it over at the very end, so a refusal leaves this state as it
// was. keptGameOffered_ is not in the record and is therefore false after a successful read.
bool PlayState::read(SaveRecord& in, const std::function<bool(Cell)>& onBoard) {
    // About half of what an int holds, so a score at the limit can still grow without overflowing
    // at once.
    constexpr int kMost = 1 << 30;
    PlayState kept;
    kept.state_ = in.getInt(kPaused, kPaused);
    for (int* value : {&kept.score_, &kept.shownScore_}) *value = in.getInt(0, kMost);
    kept.level_ = in.getInt(1, kMost);
    for (int* value : {&kept.timeLeft_, &kept.timeLimit_}) *value = in.getInt(0, kMost);
    // A clock that counts down from nothing would never tick again.
    for (int* value : {&kept.framesPerTick_, &kept.tickCountdown_}) *value = in.getInt(1, kMost);
    for (int* value : {&kept.prevTimeLeft_, &kept.ticksThisLevel_, &kept.ballsToClear_, &kept.chain_,
                       &kept.timeBar_, &kept.moves_, &kept.blinkCountdown_})
        *value = in.getInt(0, kMost);
    // Negative values are allowed because levelEndStep() and gameOverStep() can count on below 0.
    for (int* value : {&kept.levelEndCountdown_, &kept.gameOverCountdown_, &kept.noMoveCountdown_,
                       &kept.idleFrames_, &kept.demoWait_})
        *value = in.getInt(-kMost, kMost);
    // Only 1 to 6 can be resumed: this refuses the title, a game over, a demo's wait and a pause
    // inside a pause.
    kept.pausedState_ = in.getInt(kWaiting, kLevelStart);
    kept.panelReturnState_ = in.getInt(kPaused, kPaused);
    kept.musicIndex_ = in.getInt(PlayLayout::kFirstMusic, PlayLayout::kLaterMusic);
    for (Cell* cell : {&kept.selection_, &kept.swapFirst_, &kept.swapSecond_, &kept.hint_[0], &kept.hint_[1]}) {
        cell->c = in.getInt(-1, kMost);
        cell->h = in.getInt(-1, kMost);
        // none() looks at c alone, so onBoard must cope with a cell whose h is -1. When c could
        // not be read it is -1, and the cell passes here to be refused by in.ok() below.
        if (!cell->none() && !onBoard(*cell)) return false;
    }
    for (bool* flag : {&kept.demo_, &kept.easy_, &kept.gameOn_, &kept.sidePanelFilled_, &kept.pauseOn_,
                       &kept.autoMoveUsed_, &kept.movesShown_, &kept.moved_, &kept.noStones_, &kept.clockShown_,
                       &kept.helpOpen_, &kept.scoresOpen_, &kept.confirmOpen_})
        *flag = in.getBool();
    for (bool& banner : kept.banners_) banner = in.getBool();
    // Only a player's game, left paused with nothing open over it, is ever kept.
    if (!in.ok() || kept.demo_ || !kept.gameOn_ || !kept.pauseOn_ || kept.helpOpen_ || kept.scoresOpen_ ||
        kept.confirmOpen_ || !kept.selection_.none())
        return false;
    *this = kept;
    return true;
}
