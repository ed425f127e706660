#include "game/PlayInput.h"

#include <algorithm>
#include <cstdio>

#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/Sprite.h"
#include "game/Board.h"
#include "game/BoardView.h"
#include "game/GameFlow.h"
#include "game/KeyCursor.h"
#include "game/PlayHost.h"
#include "game/PlaySounds.h"
#include "game/SprongySprite.h"
#include "platform/Url.h"
#include "resources/PlayLayout.h"
#include "runtime/String.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "window/Event.h"

using enum PlayState::State;
using Cell = PlayState::Cell;
using Panel = PlayState::Panel;

namespace {

// The board and its balls are no buttons, but a press on them is tested the same way:
// against where they stand now, also before their first paint.
bool isOn(Sprite* sprite, int x, int y) {
    sprite->getBounds();
    return sprite->contains(x, y);
}

}  // namespace

PlayInput::PlayInput(GameFlow& gameFlow, PlayScreen& playScreen, BoardView& boardView, PlaySounds& soundSystem,
                     PlayHost& window)
    : flow(gameFlow), screen(playScreen), view(boardView), sounds(soundSystem), host(window) {}

PlayInput::~PlayInput() = default;

void PlayInput::makeCursor(int columns, int halfRows) { keyCursor = std::make_unique<KeyCursor>(columns, halfRows); }

void PlayInput::handleEvent(Event* e) {
    switch (e->id) {
    case Event::MOUSE_DOWN: onMouseDown(e); break;
    case Event::MOUSE_MOVE:
    case Event::MOUSE_DRAG: onMouseMove(e); break;
    case Event::MOUSE_UP: onMouseUp(e); break;
    default: break;
    }
}

void PlayInput::optionsAnswered(int answer) {
    if (answer == OptionsSprite::kClose)
        flow.closePanel(Panel::kOptions);
    else if (answer == OptionsSprite::kCloseAndShowScores)
        flow.showScoresFromOptions();
}

void PlayInput::openWebLink(bool playing) {
    if (playing) flow.togglePause();
    host.makeWayForBrowser();
    lang::String address = screen.webAddress();
    // Only http and https addresses are opened: the setting can be edited by anyone.
    if (!platform::Url::open(address.c_str()))
        std::fprintf(stderr, "sprongle: the web address \"%s\" was not opened\n", address.c_str());
}

void PlayInput::onMouseDown(Event* e) {
    const PlayState& play = flow.state();
    int x = e->x, y = e->y;
    dragArmed = false;
    const bool playing = play.playing();
    if (play.panelShown(Panel::kConfirm)) {
        int answer = screen.confirm->mouseDown(e);
        if (answer != ConfirmPanel::kNoAnswer) answerClear(answer == ConfirmPanel::kYes);
        return;
    }
    if (screen.soundSwitch->isUnder(x, y)) {
        flow.toggleSound();
        return;
    }
    if (play.panelShown(Panel::kHelp)) {
        // The help closes itself at its close button.
        screen.instructions->mouseClicked(e);
        if (!screen.instructions->isVisible()) flow.closePanel(Panel::kHelp);
        return;
    }
    if (play.panelShown(Panel::kOptions)) {
        optionsAnswered(screen.options->mouseDown(e));
        return;
    }
    if (play.state() == kMenu) {
        pressStateButton(x, y);
        return;
    }
    if (play.panelShown(Panel::kScores)) {
        switch (screen.highScores->mouseClicked(e)) {
        case HighScoreSprite::kClear: askToClear(); return;
        case HighScoreSprite::kClose: flow.closePanel(Panel::kScores); return;
        default: break;
        }
    }
    if (screen.webLinkButton->hit(x, y)) {
        openWebLink(playing);
        return;
    }
    if (playing) {
        // The buttons work while a swap glides, but the board takes no press until it is over.
        const bool boardTakes = play.state() == kWaiting || play.state() == kCascading;
        if (!pressStateButton(x, y) && boardTakes && isOn(screen.boardPanel.get(), x, y)) boardClick(x, y, false);
        return;
    }
    if (!play.demo() && play.state() != kTitle) {
        if (play.state() == kPaused) {
            pressStateButton(x, y);
            host.takeFocus();
        }
        return;
    }
    // A click on the demo's board starts a game, as its caption promises.
    if (play.demo() && play.state() != kTitle && play.boardShown() && isOn(screen.boardPanel.get(), x, y)) {
        press(PlayScreen::Press::kNewGame);
        return;
    }
    pressStateButton(x, y);
}

bool PlayInput::pressStateButton(int x, int y) {
    for (const PlayScreen::StateButton& entry : screen.buttonsOf(flow.state())) {
        if (!entry.button->hit(x, y)) continue;
        press(entry.press);
        return true;
    }
    return false;
}

void PlayInput::press(PlayScreen::Press press) {
    using Press = PlayScreen::Press;
    switch (press) {
    case Press::kNewGame:
        host.dropKeptGame();
        flow.startGame(false);
        host.takeFocus();
        break;
    case Press::kContinue:
        setFocus(nullptr);
        host.continueKeptGame();
        host.takeFocus();
        break;
    case Press::kPause:
    case Press::kResume: flow.togglePause(); break;
    case Press::kAutoMove: flow.autoMove(); break;
    case Press::kInstructions: flow.openPanel(Panel::kHelp); break;
    case Press::kMenu: flow.openPanel(Panel::kMenu); break;
    case Press::kOptions: flow.openPanel(Panel::kOptions); break;
    case Press::kReturn: flow.closePanel(Panel::kMenu); break;
    case Press::kEndGame: flow.endGame(true); break;
    case Press::kQuit: host.quitGame(); break;
    }
}

void PlayInput::onMouseUp(Event* e) {
    const PlayState& play = flow.state();
    if (play.panelShown(Panel::kConfirm)) {
        dragArmed = false;
        return;
    }
    if (play.panelShown(Panel::kOptions))
        screen.options->mouseUp(e);
    else if (dragArmed && play.state() == kWaiting && play.selected())
        boardClick(e->x, e->y, true);
    dragArmed = false;
}

void PlayInput::updateButtonHover(ButtonSprite* button, int x, int y, bool& overActive) {
    int buttonState = button->getState();
    if (buttonState != ButtonSprite::kNormal && buttonState != ButtonSprite::kHighlighted) return;
    bool over = button->isUnder(x, y);
    button->setState(over ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
    overActive = overActive || over;
}

void PlayInput::onMouseMove(Event* e) {
    const PlayState& play = flow.state();
    int x = e->x, y = e->y;
    // The mouse takes over: the keyboard's cursor and focus go until a key brings them back.
    cursorWanted = false;
    focused = nullptr;
    if (play.panelShown(Panel::kOptions)) screen.options->clearFocus();
    bool pointer = false;
    if (play.panelShown(Panel::kConfirm)) {
        pointer = screen.confirm->mouseMove(e);
    } else if (play.panelShown(Panel::kOptions)) {
        pointer = screen.options->mouseMove(e);
    } else if (play.panelShown(Panel::kHelp)) {
        pointer = screen.instructions->mouseMoved(e);
    } else if (play.panelShown(Panel::kMenu)) {
        for (ButtonSprite* button : {screen.quitButton.get(), screen.returnButton.get(), screen.endGameButton.get()})
            updateButtonHover(button, x, y, pointer);
    } else {
        if (play.panelShown(Panel::kScores)) pointer = screen.highScores->mouseMoved(e);
        for (ButtonSprite* button : screen.allButtons()) updateButtonHover(button, x, y, pointer);
    }
    host.showHandCursor(pointer);
}

void PlayInput::boardClick(int x, int y, bool release) {
    PlayState& play = flow.state();
    Board* board = view.board();
    const PlayLayout::Place place = screen.boardPlace();
    x -= place.x;
    y -= place.y;
    Cell found;
    for (int h = 0; h < board->halfRows() && found.none(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h) || board->cell(c, h) < 0) continue;
            SprongySprite* ball = view.ballSprite(h, c);
            // A falling ball cannot be taken.
            if (ball->getY() != ball->getTargetY()) continue;
            if (isOn(ball, x, y) && ball->isOpaqueAt(x, y)) {
                found = {c, h};
                break;
            }
        }
    }
    if (found.none() || board->cell(found.c, found.h) == Board::kStone) {
        sounds.playEffect(PlayLayout::kRefusedSound);
        return;
    }
    const Cell selection = play.selection();
    const bool onSelected = selection == found;
    if (selection.none()) {
        play.select(found);
        sounds.playEffect(PlayLayout::kSelectSound);
        dragArmed = true;
        return;
    }
    if (play.state() != kWaiting) {
        // During a cascade only the selected ball can be let go.
        if (onSelected) {
            play.clearSelection();
            sounds.playEffect(PlayLayout::kSelectSound);
        } else {
            sounds.playEffect(PlayLayout::kRefusedSound);
        }
        return;
    }
    if (release && onSelected) return;
    play.clearSelection();
    if (onSelected)
        sounds.playEffect(PlayLayout::kSelectSound);
    else if (Board::isNeighbour(selection.c, selection.h, found.c, found.h))
        flow.beginSwap(selection, found);
    else
        sounds.playEffect(PlayLayout::kRefusedSound);
}

bool PlayInput::keyDown(Event* e, int key) {
    if (key != Event::KEY_ESCAPE && screen.highScores->isEnteringName()) {
        if (!screen.highScores->keyTyped(e)) sounds.playEffect(PlayLayout::kRefusedSound);
        return true;
    }
    const PlayState& play = flow.state();
    if (play.panelShown(Panel::kConfirm)) return confirmKey(key);
    if (key == 'S' || key == 's') {
        flow.toggleSound();
        return true;
    }
    // The caption promises a game for a key. Escape only ends the demo, and goes on to do
    // what it does on the title (leaving full screen is the window's).
    if (play.demoCaptionShown() && !play.panelShown(Panel::kHelp)) {
        if (key == Event::KEY_ESCAPE) {
            flow.endGame(false);
            return false;
        }
        press(PlayScreen::Press::kNewGame);
        return true;
    }
    if (PlayState::isRunning(play.state()) && (key == 'P' || key == 'p')) {
        if (!play.demo()) flow.togglePause();
        return true;
    }
    // The paused screen's buttons are reached with Tab and pressed with Enter; any other
    // key resumes.
    if (play.state() == kPaused && key != Event::KEY_ESCAPE && !play.demo()) {
        if (key == Event::KEY_TAB || key == Event::KEY_BACK_TAB) return focusNext(key == Event::KEY_TAB ? 1 : -1);
        if (key != Event::KEY_ENTER || !pressFocused()) flow.togglePause();
        return true;
    }
    return navigationKey(key);
}

void PlayInput::askToClear() {
    flow.openPanel(Panel::kConfirm);
    // The question opens on No, the answer a stray Enter should give.
    setFocus(screen.confirm->getNoButton());
}

void PlayInput::answerClear(bool yes) {
    setFocus(nullptr);
    flow.closePanel(Panel::kConfirm);
    if (yes) screen.highScores->clearTable();
}

// Only the question's own keys count while it is up; Tab and Enter (and a controller's
// buttons, which stand for them) work its two answers like every other pair of buttons.
bool PlayInput::confirmKey(int key) {
    int answer = screen.confirm->answerForKey(key);
    if (answer != ConfirmPanel::kNoAnswer) {
        answerClear(answer == ConfirmPanel::kYes);
    } else if (key == Event::KEY_TAB || key == Event::KEY_BACK_TAB) {
        focusNext(key == Event::KEY_TAB ? 1 : -1);
    } else if (key == Event::KEY_ENTER || key == Event::KEY_SPACE) {
        // The focused answer; with the focus taken away by the mouse, none.
        if (focused == screen.confirm->getNoButton())
            answerClear(false);
        else if (focused == screen.confirm->getYesButton())
            answerClear(true);
    }
    return true;
}

// The options panel has controls other than buttons; it keeps its own focus.
bool PlayInput::optionsKey(int key) {
    switch (key) {
    case Event::KEY_TAB: return screen.options->focusNext();
    case Event::KEY_LEFT:
    case Event::KEY_RIGHT: return screen.options->moveFocused(key == Event::KEY_LEFT ? -1 : 1);
    case Event::KEY_ENTER:
    case Event::KEY_SPACE: {
        int answer = screen.options->pressFocused();
        optionsAnswered(answer);
        return answer != OptionsSprite::kMissed;
    }
    case Event::KEY_BACKSPACE: return backOut();
    default: return false;
    }
}

bool PlayInput::navigationKey(int key) {
    if (flow.state().panelShown(Panel::kOptions)) return optionsKey(key);
    switch (key) {
    case Event::KEY_LEFT:
    case Event::KEY_UP:
    case Event::KEY_RIGHT:
    case Event::KEY_DOWN:
        if (!cursorUsable()) return false;
        // The first key only shows where the cursor is.
        if (cursorWanted) moveCursor(key);
        cursorWanted = true;
        setFocus(nullptr);
        return true;
    case Event::KEY_TAB: return focusNext(1);
    case Event::KEY_BACK_TAB: return focusNext(-1);
    case Event::KEY_ENTER:
        if (pressFocused()) return true;
        [[fallthrough]];
    case Event::KEY_SPACE:
        if (cursorUsable()) {
            if (cursorWanted) actOnCursor();
            cursorWanted = true;
            return true;
        }
        return key == Event::KEY_SPACE && pressFocused();
    case Event::KEY_BACKSPACE: return backOut();
    case Event::KEY_ESCAPE:
        // Escape backs out of the menu and the help as Backspace does; elsewhere it is the
        // window's (leaving full screen).
        for (Panel panel : {Panel::kHelp, Panel::kMenu}) {
            if (!flow.state().panelShown(panel)) continue;
            flow.closePanel(panel);
            return true;
        }
        return false;
    default: return false;
    }
}

// While a game is on and its board shown; the demo plays by itself.
bool PlayInput::cursorUsable() const {
    const PlayState& play = flow.state();
    return keyCursor && !play.demo() && play.state() >= kWaiting && play.state() <= kCascading;
}

void PlayInput::moveCursor(int key) {
    switch (key) {
    case Event::KEY_LEFT: keyCursor->left(); break;
    case Event::KEY_RIGHT: keyCursor->right(); break;
    case Event::KEY_UP: keyCursor->up(); break;
    case Event::KEY_DOWN: keyCursor->down(); break;
    default: break;
    }
}

Cell PlayInput::cursorShown() const {
    if (!cursorWanted || !cursorUsable()) return {};
    return {keyCursor->column(), keyCursor->halfRow()};
}

// A press and a release at the middle of the cursor's cell, queued like the mouse's, so
// that the board treats it exactly as a click there.
void PlayInput::actOnCursor() {
    int c = keyCursor->column(), h = keyCursor->halfRow();
    SprongySprite* ball = view.ballSprite(h, c);
    int x, y;
    view.cellPosition(h, c, x, y);
    const PlayLayout::Place board = screen.boardPlace();
    host.postClick(board.x + x + ball->getWidth() / 2, board.y + y + ball->getHeight() / 2);
}

// The buttons a press would reach now, in the order Tab visits them.
std::vector<ButtonSprite*> PlayInput::reachableButtons() {
    const PlayState& play = flow.state();
    std::vector<ButtonSprite*> candidates;
    if (play.panelShown(Panel::kConfirm)) {
        candidates = {screen.confirm->getYesButton(), screen.confirm->getNoButton()};
    } else if (play.panelShown(Panel::kHelp)) {
        candidates = {screen.instructions->getNextButton(), screen.instructions->getPreviousButton(),
                      screen.instructions->getCloseButton()};
    } else {
        for (const PlayScreen::StateButton& entry : screen.buttonsOf(play))
            candidates.push_back(entry.button);
        const bool title = play.demo() || play.state() == kTitle;
        if (play.state() != kMenu && (title || PlayState::isRunning(play.state()))) {
            candidates.push_back(screen.webLinkButton.get());
            candidates.push_back(screen.soundSwitch.get());
        }
        // The table's own buttons last: the first Tab still reaches New game.
        if (play.state() != kMenu && title && play.panelShown(Panel::kScores)) {
            candidates.push_back(screen.highScores->getClearButton());
            candidates.push_back(screen.highScores->getCloseButton());
        }
    }
    std::vector<ButtonSprite*> reachable;
    for (ButtonSprite* button : candidates)
        if (button && button->getState() != ButtonSprite::kDisabled) reachable.push_back(button);
    return reachable;
}

void PlayInput::setFocus(ButtonSprite* button) {
    if (focused && focused != button && focused->getState() == ButtonSprite::kHighlighted)
        focused->setState(ButtonSprite::kNormal);
    focused = button;
    if (focused) focused->setState(ButtonSprite::kHighlighted);
}

bool PlayInput::focusNext(int step) {
    std::vector<ButtonSprite*> reachable = reachableButtons();
    if (reachable.empty()) {
        setFocus(nullptr);
        return false;
    }
    const int count = static_cast<int>(reachable.size());
    const int at = static_cast<int>(std::find(reachable.begin(), reachable.end(), focused) - reachable.begin());
    // From no focus the first step forward reaches the first button, back the last.
    const int from = at == count ? (step > 0 ? -1 : count) : at;
    setFocus(reachable[static_cast<size_t>(((from + step) % count + count) % count)]);
    return true;
}

bool PlayInput::pressFocused() {
    if (!focused) return false;
    std::vector<ButtonSprite*> reachable = reachableButtons();
    if (std::find(reachable.begin(), reachable.end(), focused) == reachable.end()) {
        setFocus(nullptr);
        return false;
    }
    int x = focused->getX() + focused->getWidth() / 2, y = focused->getY() + focused->getHeight() / 2;
    // The panels' buttons are placed within them.
    if (focused == screen.instructions->getNextButton() || focused == screen.instructions->getPreviousButton() ||
        focused == screen.instructions->getCloseButton()) {
        x += screen.instructions->getX();
        y += screen.instructions->getY();
    } else if (focused == screen.highScores->getClearButton() || focused == screen.highScores->getCloseButton()) {
        x += screen.highScores->getX();
        y += screen.highScores->getY();
    } else if (focused == screen.confirm->getYesButton() || focused == screen.confirm->getNoButton()) {
        x += screen.confirm->getX();
        y += screen.confirm->getY();
    }
    host.postClick(x, y);
    return true;
}

// Closes the panel on top as its own close or return button would.
bool PlayInput::backOut() {
    const PlayState& play = flow.state();
    for (Panel panel : {Panel::kHelp, Panel::kOptions, Panel::kMenu, Panel::kScores}) {
        if (!play.panelShown(panel)) continue;
        flow.closePanel(panel);
        return true;
    }
    return false;
}
