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
#include "game/PlayAutomation.h"
#include "game/SprongyCanvas.h"
#include "game/SprongySprite.h"
#include "platform/Url.h"
#include "resources/PlayLayout.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "window/Cursor.h"
#include "window/Event.h"

using enum SprongyCanvas::State;

namespace {

// The string table's question before the high scores are cleared, and its title.
constexpr int kClearQuestionString = 101;
constexpr int kClearTitleString = 102;

// The board and its balls are no buttons, but a press on them is tested the same way:
// against where they stand now, also before their first paint.
bool isOn(Sprite* sprite, int x, int y) {
    sprite->getBounds();
    return sprite->contains(x, y);
}

}  // namespace

PlayInput::PlayInput(SprongyCanvas& owner)
    : canvas(owner), screen(owner.screen), view(owner.view), flow(owner.flow), automation(owner.automation) {}

PlayInput::~PlayInput() = default;

void PlayInput::handleEvent() {
    Event* e = canvas.currentEvent.get();
    if (!e || !canvas.playReady) return;
    switch (e->id) {
    case Event::MOUSE_DOWN: onMouseDown(e); break;
    case Event::MOUSE_MOVE:
    case Event::MOUSE_DRAG: onMouseMove(e); break;
    case Event::MOUSE_UP: onMouseUp(e); break;
    case Event::ACTION_EVENT: automation.onAction(e); break;
    default: break;
    }
}

void PlayInput::optionsAnswered(int answer) {
    if (answer == OptionsSprite::kClose) {
        closePanel(true);
    } else if (answer == OptionsSprite::kCloseAndShowScores) {
        flow.state = flow.panelReturnState;
        flow.showOptions(false);
        // The game stays paused under the scores.
        if (!flow.demo && GameFlow::isRunning(flow.state)) flow.state = kPaused;
        flow.showHighScores(true);
    }
}

void PlayInput::openWebLink(bool playing) {
    if (playing) flow.togglePause();
    canvas.leaveFullScreen();
    lang::String address = screen.webAddress();
    // Only http and https addresses are opened: the setting can be edited by anyone.
    if (!platform::Url::open(address.c_str()))
        std::fprintf(stderr, "sprongle: the web address \"%s\" was not opened\n", address.c_str());
}

void PlayInput::onMouseDown(Event* e) {
    int x = e->x, y = e->y;
    bool playing;
    {
        lang::Synchronized guard(&canvas, true);
        dragArmed = false;
        playing = !flow.demo && GameFlow::isRunning(flow.state);
        if (screen.confirm->isAsking()) {
            int answer = screen.confirm->mouseDown(e);
            if (answer != ConfirmPanel::kNoAnswer) answerClear(answer == ConfirmPanel::kYes);
            return;
        }
        if (screen.soundSwitch->isUnder(x, y)) {
            flow.toggleSound();
            return;
        }
        if (PlayScreen::panelShown(screen.instructions.get())) {
            screen.instructions->mouseClicked(e);
            return;
        }
        if (PlayScreen::panelShown(screen.options.get())) {
            optionsAnswered(screen.options->mouseDown(e));
            return;
        }
        if (flow.state == kMenu) {
            pressStateButton(x, y);
            return;
        }
    }
    lang::Synchronized guard(&canvas, true);
    if (PlayScreen::panelShown(screen.highScores.get()) && screen.highScores->mouseClicked(e)) {
        askToClear();
        return;
    }
    if (screen.webLinkButton->hit(x, y)) {
        openWebLink(playing);
        return;
    }
    if (playing) {
        if (!pressStateButton(x, y) && isOn(screen.boardPanel.get(), x, y)) boardClick(x, y, false);
        return;
    }
    if (!flow.demo && flow.state != kTitle) {
        if (flow.state == kPaused) {
            pressStateButton(x, y);
            canvas.requestFocus();
        }
        return;
    }
    // A click on the demo's board gives the screen back, as its caption says.
    if (flow.demo && flow.state != kTitle && PlayScreen::panelShown(screen.boardPanel.get()) &&
        isOn(screen.boardPanel.get(), x, y)) {
        flow.endDemo();
        return;
    }
    pressStateButton(x, y);
}

bool PlayInput::pressStateButton(int x, int y) {
    for (const PlayScreen::StateButton& entry : screen.buttonsOf(flow.state, flow.demo)) {
        if (!entry.button->hit(x, y)) continue;
        press(entry.press);
        return true;
    }
    return false;
}

void PlayInput::press(PlayScreen::Press press) {
    using Press = PlayScreen::Press;
    // A running game pauses under a panel opened from it.
    const bool playing = !flow.demo && GameFlow::isRunning(flow.state);
    switch (press) {
    case Press::kNewGame:
        flow.startGame(false);
        canvas.requestFocus();
        break;
    case Press::kPause:
    case Press::kResume: flow.togglePause(); break;
    case Press::kAutoMove:
        automation.performHint();
        screen.autoMoveButton->setState(ButtonSprite::kDisabled);
        break;
    case Press::kInstructions:
        if (playing) flow.togglePause();
        flow.showInstructions(true);
        break;
    case Press::kMenu:
    case Press::kOptions:
        flow.panelReturnState = flow.state;
        if (playing) flow.togglePause();
        if (press == Press::kMenu)
            flow.showMenu(true);
        else
            flow.showOptions(true);
        break;
    case Press::kReturn: closePanel(false); break;
    case Press::kEndGame:
        flow.showMenu(false);
        flow.endGame(true);
        break;
    case Press::kQuit: canvas.quit(); break;
    }
}

// Back to where the menu or the options panel was opened from; a game that was running
// runs on.
void PlayInput::closePanel(bool optionsPanel) {
    flow.state = flow.panelReturnState;
    if (optionsPanel)
        flow.showOptions(false);
    else
        flow.showMenu(false);
    if (!flow.demo && GameFlow::isRunning(flow.state)) {
        flow.state = kPaused;
        flow.togglePause();
    }
}

void PlayInput::onMouseUp(Event* e) {
    lang::Synchronized guard(&canvas, true);
    if (screen.confirm->isAsking()) {
        dragArmed = false;
        return;
    }
    if (PlayScreen::panelShown(screen.options.get()))
        screen.options->mouseUp(e);
    else if (dragArmed && flow.state == kWaiting && !view.nothingSelected)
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
    lang::Synchronized guard(&canvas, true);
    int x = e->x, y = e->y;
    // The mouse takes over: the keyboard's cursor and focus go until a key brings them back.
    cursorWanted = false;
    focused = nullptr;
    syncCursor();
    if (PlayScreen::panelShown(screen.options.get())) screen.options->clearFocus();
    bool pointer = false;
    if (screen.confirm->isAsking()) {
        pointer = screen.confirm->mouseMove(e);
    } else if (PlayScreen::panelShown(screen.options.get())) {
        pointer = screen.options->mouseMove(e);
    } else if (PlayScreen::panelShown(screen.instructions.get())) {
        pointer = screen.instructions->mouseMoved(e);
    } else if (PlayScreen::panelShown(screen.menuPicture.get())) {
        for (ButtonSprite* button : {screen.quitButton.get(), screen.returnButton.get(), screen.endGameButton.get()})
            updateButtonHover(button, x, y, pointer);
    } else {
        if (PlayScreen::panelShown(screen.highScores.get())) pointer = screen.highScores->mouseMoved(e);
        for (int i = 0; i < canvas.getSpriteCount(); ++i) {
            SpriteBase* sprite = canvas.getSprite(i);
            if (sprite && sprite->instanceOf("ButtonSprite"))
                updateButtonHover(static_cast<ButtonSprite*>(sprite), x, y, pointer);
        }
    }
    canvas.setCursor(pointer ? Cursor::hand : Cursor::arrow);
}

void PlayInput::boardClick(int x, int y, bool release) {
    const PlayLayout::Place board = screen.boardPlace();
    x -= board.x;
    y -= board.y;
    int foundC = -1, foundH = -1;
    for (int h = 0; h < canvas.board->halfRows() && foundC < 0; ++h) {
        for (int c = 0; c < canvas.board->columns(); ++c) {
            if (!canvas.board->exists(c, h) || canvas.board->cell(c, h) < 0) continue;
            SprongySprite* ball = view.ballSprite(h, c);
            // A falling ball cannot be taken.
            if (ball->getY() != ball->getTargetY()) continue;
            if (isOn(ball, x, y) && ball->isOpaqueAt(x, y)) {
                foundC = c;
                foundH = h;
                break;
            }
        }
    }
    if (foundC < 0 || canvas.board->cell(foundC, foundH) == Board::kStone) {
        canvas.playSound(PlayLayout::kRefusedSound);
        return;
    }
    bool onSelected = !view.nothingSelected && foundC == view.c1 && foundH == view.h1;
    if (view.nothingSelected) {
        view.c1 = foundC;
        view.h1 = foundH;
        view.nothingSelected = false;
        canvas.playSound(PlayLayout::kSelectSound);
        SprongySprite* ball = view.ballSprite(foundH, foundC);
        screen.selectionMarker->setLocation(ball->getX() + SprongyCanvas::kMarkerDx,
                                            ball->getY() + SprongyCanvas::kMarkerDy);
        screen.selectionMarker->setVisible(true);
        dragArmed = true;
        return;
    }
    if (flow.state != kWaiting) {
        // During a cascade only the selected ball can be let go.
        if (onSelected) {
            view.nothingSelected = true;
            screen.selectionMarker->setVisible(false);
            canvas.playSound(PlayLayout::kSelectSound);
        } else {
            canvas.playSound(PlayLayout::kRefusedSound);
        }
        return;
    }
    if (release && onSelected) return;
    view.nothingSelected = true;
    screen.selectionMarker->setVisible(false);
    if (onSelected) {
        canvas.playSound(PlayLayout::kSelectSound);
    } else if (Board::isNeighbour(view.c1, view.h1, foundC, foundH)) {
        view.c2 = foundC;
        view.h2 = foundH;
        flow.state = kSwapping;
        view.swapBalls();
    } else {
        canvas.playSound(PlayLayout::kRefusedSound);
    }
}

bool PlayInput::keyDown(Event* e, int key) {
    if (key != Event::KEY_ESCAPE && screen.highScores->isEnteringName()) {
        if (!screen.highScores->keyTyped(e)) canvas.playSound(PlayLayout::kRefusedSound);
        return true;
    }
    if (screen.confirm->isAsking()) return confirmKey(key);
    if (key == 'S' || key == 's') {
        flow.toggleSound();
        return true;
    }
    if (GameFlow::isRunning(flow.state) && (key == 'P' || key == 'p')) {
        if (!flow.demo) flow.togglePause();
        return true;
    }
    if (flow.state == kPaused && key != Event::KEY_ESCAPE && !flow.demo) {
        flow.togglePause();
        return true;
    }
    if (navigationKey(key)) return true;
    // The caption says so: any other key during the demo gives the screen back.
    if (flow.demo && flow.state != kTitle && flow.state != kMenu && flow.state != kOptions &&
        !PlayScreen::panelShown(screen.instructions.get())) {
        flow.endDemo();
        return true;
    }
    return false;
}

void PlayInput::askToClear() {
    setFocus(nullptr);
    screen.confirm->ask(lang::String::loadResourceString(kClearTitleString),
                        lang::String::loadResourceString(kClearQuestionString));
}

void PlayInput::answerClear(bool yes) {
    setFocus(nullptr);
    screen.confirm->setVisible(false);
    if (yes) screen.highScores->clearTable();
}

// Only the question's own keys count while it is up; Tab and Enter (and a controller's
// buttons, which stand for them) work its two answers like every other pair of buttons.
bool PlayInput::confirmKey(int key) {
    int answer = ConfirmPanel::answerForKey(key);
    if (answer != ConfirmPanel::kNoAnswer) {
        answerClear(answer == ConfirmPanel::kYes);
    } else if (key == Event::KEY_TAB) {
        focusNext();
    } else if (key == Event::KEY_ENTER || key == Event::KEY_SPACE) {
        if (focused == screen.confirm->getNoButton())
            answerClear(false);
        else if (focused == screen.confirm->getYesButton() || key == Event::KEY_ENTER)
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
    if (canvas.playReady && PlayScreen::panelShown(screen.options.get())) return optionsKey(key);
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
        syncCursor();
        return true;
    case Event::KEY_TAB: return focusNext();
    case Event::KEY_ENTER:
        if (pressFocused()) return true;
        [[fallthrough]];
    case Event::KEY_SPACE:
        if (cursorUsable()) {
            if (cursorWanted) actOnCursor();
            cursorWanted = true;
            syncCursor();
            return true;
        }
        return key == Event::KEY_SPACE && pressFocused();
    case Event::KEY_BACKSPACE: return backOut();
    default: return false;
    }
}

// While a game is on and its board shown; the demo plays by itself.
bool PlayInput::cursorUsable() const {
    return canvas.playReady && keyCursor && !flow.demo && flow.state >= kWaiting && flow.state <= kCascading;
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

void PlayInput::syncCursor() {
    if (!screen.cursorSprite || !keyCursor) return;
    bool show = cursorWanted && cursorUsable();
    if (show) {
        int x, y;
        view.cellPosition(keyCursor->halfRow(), keyCursor->column(), x, y);
        x += SprongyCanvas::kMarkerDx;
        y += SprongyCanvas::kMarkerDy;
        if (screen.cursorSprite->getX() != x || screen.cursorSprite->getY() != y)
            screen.cursorSprite->setLocation(x, y);
    }
    if (screen.cursorSprite->isVisible() != show) screen.cursorSprite->setVisible(show);
}

// A press and a release at the middle of the cursor's cell, queued like the mouse's, so
// that the board treats it exactly as a click there.
void PlayInput::actOnCursor() {
    int c = keyCursor->column(), h = keyCursor->halfRow();
    SprongySprite* ball = view.ballSprite(h, c);
    int x, y;
    view.cellPosition(h, c, x, y);
    const PlayLayout::Place board = screen.boardPlace();
    pressAt(board.x + x + ball->getWidth() / 2, board.y + y + ball->getHeight() / 2);
}

void PlayInput::pressAt(int x, int y) {
    for (int id : {Event::MOUSE_DOWN, Event::MOUSE_UP}) {
        auto e = lang::make<Event>(&canvas, id, &canvas);
        e->x = x;
        e->y = y;
        e->clickCount = id == Event::MOUSE_DOWN ? 1 : 0;
        canvas.postEvent(e.get());
    }
}

// The buttons a press would reach now, in the order Tab visits them.
std::vector<ButtonSprite*> PlayInput::reachableButtons() {
    std::vector<ButtonSprite*> candidates;
    if (!canvas.playReady) return candidates;
    if (screen.confirm->isAsking()) {
        candidates = {screen.confirm->getYesButton(), screen.confirm->getNoButton()};
    } else if (PlayScreen::panelShown(screen.instructions.get())) {
        candidates = {screen.instructions->getNextButton(), screen.instructions->getPreviousButton(),
                      screen.instructions->getCloseButton()};
    } else {
        for (const PlayScreen::StateButton& entry : screen.buttonsOf(flow.state, flow.demo))
            candidates.push_back(entry.button);
        const bool title = flow.demo || flow.state == kTitle;
        if (flow.state != kMenu && (title || GameFlow::isRunning(flow.state))) {
            candidates.push_back(screen.webLinkButton.get());
            candidates.push_back(screen.soundSwitch.get());
        }
        // The table's own button last: the first Tab still reaches New game.
        if (flow.state != kMenu && title && PlayScreen::panelShown(screen.highScores.get()))
            candidates.push_back(screen.highScores->getClearButton());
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

bool PlayInput::focusNext() {
    std::vector<ButtonSprite*> reachable = reachableButtons();
    if (reachable.empty()) {
        setFocus(nullptr);
        return false;
    }
    auto at = std::find(reachable.begin(), reachable.end(), focused);
    setFocus(at == reachable.end() || at + 1 == reachable.end() ? reachable.front() : *(at + 1));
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
    } else if (focused == screen.highScores->getClearButton()) {
        x += screen.highScores->getX();
        y += screen.highScores->getY();
    } else if (focused == screen.confirm->getYesButton() || focused == screen.confirm->getNoButton()) {
        x += screen.confirm->getX();
        y += screen.confirm->getY();
    }
    pressAt(x, y);
    return true;
}

// Closes the panel on top as its own close or return button would.
bool PlayInput::backOut() {
    if (!canvas.playReady) return false;
    if (PlayScreen::panelShown(screen.instructions.get())) {
        flow.showInstructions(false);
        return true;
    }
    bool inOptions = PlayScreen::panelShown(screen.options.get());
    if (inOptions || flow.state == kMenu) {
        closePanel(inOptions);
        return true;
    }
    if (PlayScreen::panelShown(screen.highScores.get())) {
        flow.showHighScores(false);
        return true;
    }
    return false;
}
