/*
 * Answers the demo's two posted actions, describes the game and its screen as JSON, and finds the
 * middle of a cell on the canvas. appendDumpFields calls the section writers in a fixed order, and
 * each adds its fields to the same string through appendField. The caller owns the object around
 * them: it must have opened it and written a first member, and it closes it afterwards. The flag
 * `built` says whether the play screen's sprites may be used; without it the fields that need them
 * get plain substitutes or are left out.
 */
#include "game/PlayAutomation.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/NumberSprite.h"
#include "game/Board.h"
#include "game/BoardView.h"
#include "game/GameFlow.h"
#include "game/KeyCursor.h"
#include "game/PlayInput.h"
#include "game/PlayScreen.h"
#include "game/PlaySounds.h"
#include "game/SprongySprite.h"
#include "graphics/Point.h"
#include "platform/CodePage.h"
#include "resources/PlayLayout.h"
#include "runtime/String.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "store/User.h"
#include "window/Event.h"

using enum PlayState::State;
using Cell = PlayState::Cell;
using Panel = PlayState::Panel;

namespace {

// The value goes in as it stands, so text must arrive already quoted and escaped. Every field
// begins with a comma, which is why something has to precede the first one.
void appendField(std::string& json, const char* name, const std::string& value) {
    json += ",\"";
    json += name;
    json += "\":";
    json += value;
}

void appendField(std::string& json, const char* name, int value) { appendField(json, name, std::to_string(value)); }

// A text of the game's code page as a JSON string (UTF-8).
std::string jsonText(const lang::String& text) {
    std::string out = "\"";
    // The text is converted first and escaped byte by byte afterwards. This cannot split a
    // character, because all bytes of a multi-byte UTF-8 sequence are 0x80 or above and pass
    // through unchanged. The cast below keeps them from counting as negative, and so as control
    // characters, where char is signed.
    for (char c : platform::CodePage::toUtf8(text.c_str())) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes a button as [x, y, width, height, state]. The button must exist. The caller shares
// `first` between the calls for one object, so that commas stand only between entries.
void appendButton(std::string& json, bool& first, const char* name, ButtonSprite* button) {
    json += first ? "\"" : ",\"";
    first = false;
    json += name;
    json += "\":[";
    json += std::to_string(button->getX()) + "," + std::to_string(button->getY()) + "," +
            std::to_string(button->getWidth()) + "," + std::to_string(button->getHeight()) + "," +
            std::to_string(button->getState()) + "]";
}

std::string cellJson(Cell cell) { return "[" + std::to_string(cell.c) + "," + std::to_string(cell.h) + "]"; }

// A number of the side panel as it shows it; empty while it is hidden.
std::string displayJson(NumberSprite* display) {
    // The number is written as a string, so that a hidden display, given as an empty string,
    // differs from one that shows 0.
    return display && display->isVisible() && display->getLayoutUnits() > 0 ? "\"" + std::to_string(display->getValue()) + "\"" : "\"\"";
}

}  // namespace

PlayAutomation::PlayAutomation(GameFlow& gameFlow, PlayScreen& playScreen, BoardView& boardView, PlayInput& playInput,
                               PlaySounds& soundSystem)
    : flow(gameFlow), screen(playScreen), view(boardView), input(playInput), sounds(soundSystem) {}

void PlayAutomation::onAction(Event* e) {
    lang::Object* arg = e->arg.get();
    // The cast below relies on this check: an event may carry no argument or an object of another
    // type, and such events are ignored.
    if (!arg || !arg->instanceOf("String")) return;
    auto* text = static_cast<lang::String*>(arg);
    if (text->equals("AUTOMOVE")) {
        // An action is handled some time after it was posted, so the state is checked again: a
        // move meant for a demo must not be played in a player's game, nor a demo start over one.
        if (flow.state().demo()) flow.playHint();
    } else if (text->equals("STARTDEMO") && flow.state().state() == kTitle) {
        flow.startGame(true);
    }
}

void PlayAutomation::appendDumpFields(std::string& json, bool built) {
    appendPlayFields(json, built);
    appendBoardFields(json);
    appendButtonFields(json, built);
    appendPanelFields(json);
    // These fields read the sprites' numbers and markers, so they are left out until the screen is
    // built.
    if (built) appendShownFields(json);
}

// The state of play, the score and the move in hand.
void PlayAutomation::appendPlayFields(std::string& json, bool built) {
    const PlayState& play = flow.state();
    Board* board = view.board();
    appendField(json, "state", play.state());
    appendField(json, "score", play.score());
    appendField(json, "shown", built ? play.shownScore() : 0);
    appendField(json, "level", play.level());
    appendField(json, "timeLeft", play.timeLeft());
    appendField(json, "ballsToClear", play.ballsToClear());
    appendField(json, "chain", play.chain());
    appendField(json, "moveCount", board ? board->moveCount() : 0);
    if (board) {
        appendField(json, "hint",
                    "[" + std::to_string(board->hintC1()) + "," + std::to_string(board->hintH1()) + "," +
                        std::to_string(board->hintC2()) + "," + std::to_string(board->hintH2()) + "]");
    } else {
        // Without a board the field keeps its form of four numbers, and -1 cannot be mistaken for
        // a cell.
        appendField(json, "hint", "[-1,-1,-1,-1]");
    }
    appendField(json, "demo", play.demo() ? "true" : "false");
    appendField(json, "easy", play.easy() ? "true" : "false");
    appendField(json, "selected", play.selected() ? cellJson(play.selection()) : std::string("null"));
}

void PlayAutomation::appendBoardFields(std::string& json) {
    Board* board = view.board();
    appendField(json, "columns", board ? board->columns() : 0);
    appendField(json, "halfRows", board ? board->halfRows() : 0);
    std::string cells = "[";
    // The outer list goes by column and the inner one by half-row from the bottom, so a cell is
    // found as cells[c][h]. Places without a cell are written as null to keep the indexes right.
    // Without a board the loop does not run and the list is empty.
    for (int c = 0; board && c < board->columns(); ++c) {
        cells += c ? ",[" : "[";
        for (int h = 0; h < board->halfRows(); ++h) {
            if (h) cells += ",";
            cells += board->exists(c, h) ? std::to_string(board->cell(c, h)) : "null";
        }
        cells += "]";
    }
    appendField(json, "cells", cells + "]");
}

// Where the buttons stand and in which state, the keyboard cursor, the focus, and which
// buttons are drawn disabled.
void PlayAutomation::appendButtonFields(std::string& json, bool built) {
    std::string buttons = "{";
    if (built) {
        bool first = true;
        appendButton(buttons, first, "newGame", screen.newGameButton.get());
        appendButton(buttons, first, "pause", screen.pauseButton.get());
        appendButton(buttons, first, "resume", screen.resumeButton.get());
        appendButton(buttons, first, "autoMove", screen.autoMoveButton.get());
        appendButton(buttons, first, "instructions", screen.instructionsButton.get());
        appendButton(buttons, first, "options", screen.optionsButton.get());
        appendButton(buttons, first, "menu", screen.menuButton.get());
        appendButton(buttons, first, "webLink", screen.webLinkButton.get());
        appendButton(buttons, first, "sound", screen.soundSwitch.get());
        appendButton(buttons, first, "return", screen.returnButton.get());
        appendButton(buttons, first, "endGame", screen.endGameButton.get());
        appendButton(buttons, first, "quit", screen.quitButton.get());
        // This button may be missing even on a built screen, and appendButton needs a real one.
        if (screen.continueButton) appendButton(buttons, first, "continue", screen.continueButton.get());
    }
    appendField(json, "buttons", buttons + "}");
    bool cursorShown = screen.cursorSprite && screen.cursorSprite->isVisible();
    // The cursor is read only while its sprite is visible; otherwise the field is null.
    appendField(json, "cursor",
                cursorShown ? cellJson({input.cursor()->column(), input.cursor()->halfRow()}) : std::string("null"));
    // The names serve both the focus and the list of disabled buttons. Buttons of a panel that
    // does not exist stand here as null pointers, so each use has to allow for them.
    const std::pair<const char*, ButtonSprite*> named[] = {
        {"newGame", screen.newGameButton.get()},
        {"continue", screen.continueButton.get()},
        {"pause", screen.pauseButton.get()},
        {"resume", screen.resumeButton.get()},
        {"autoMove", screen.autoMoveButton.get()},
        {"instructions", screen.instructionsButton.get()},
        {"options", screen.optionsButton.get()},
        {"menu", screen.menuButton.get()},
        {"webLink", screen.webLinkButton.get()},
        {"quit", screen.quitButton.get()},
        {"return", screen.returnButton.get()},
        {"endGame", screen.endGameButton.get()},
        {"helpNext", screen.instructions ? screen.instructions->getNextButton() : nullptr},
        {"helpPrevious", screen.instructions ? screen.instructions->getPreviousButton() : nullptr},
        {"helpClose", screen.instructions ? screen.instructions->getCloseButton() : nullptr},
        {"clearScores", screen.highScores ? screen.highScores->getClearButton() : nullptr},
        {"closeScores", screen.highScores ? screen.highScores->getCloseButton() : nullptr},
        {"yes", screen.confirm ? screen.confirm->getYesButton() : nullptr},
        {"no", screen.confirm ? screen.confirm->getNoButton() : nullptr},
        {"sound", screen.soundSwitch.get()}};
    std::string focus = "null";
    // The focused button is tested for null first; without that, having no focus would match the
    // missing buttons in the table and name one of them.
    for (const auto& [name, button] : named)
        if (input.focusedButton() && button == input.focusedButton()) focus = std::string("\"") + name + "\"";
    // The options panel keeps a focus of its own. While it is shown and names one, that name
    // replaces whatever was found above; an empty name leaves the earlier result.
    if (PlayScreen::panelShown(screen.options.get()) && *screen.options->focusName())
        focus = std::string("\"") + screen.options->focusName() + "\"";
    appendField(json, "focus", focus);
    // The buttons drawn greyed out: in their places, but doing nothing now.
    std::string disabled = "[";
    // A length above 1 means that a name already follows the opening bracket, so a comma is due.
    for (const auto& [name, button] : named)
        if (button && button->isGreyed()) disabled += (disabled.size() > 1 ? ",\"" : "\"") + std::string(name) + "\"";
    appendField(json, "disabled", disabled + "]");
}

// What lies over the board: panels, banners, the question and the captions.
void PlayAutomation::appendPanelFields(std::string& json) {
    // The help's page on show, -1 while it is closed.
    appendField(json, "help",
                PlayScreen::panelShown(screen.instructions.get()) ? screen.instructions->getCurrentPage() : -1);
    appendField(json, "scores", PlayScreen::panelShown(screen.highScores.get()) ? "true" : "false");
    // The names the table shows, as the player reads them.
    if (PlayScreen::panelShown(screen.highScores.get()) && !screen.highScores->isEnteringName()) {
        // The field is left out altogether while the table is hidden or a name is being typed, so
        // an absent list differs from a list of empty names.
        std::string names = "[";
        for (int i = 0; i < User::kTableSize; i++)
            names += (i ? "," : "") + jsonText(screen.highScores->shownName(i));
        appendField(json, "names", names + "]");
    }
    auto shownFlag = [](Sprite* sprite) { return std::string(PlayScreen::panelShown(sprite) ? "true" : "false"); };
    appendField(json, "banners",
                "{\"levelEnd\":" + shownFlag(screen.levelEndBanner.get()) + ",\"timeUp\":" +
                    shownFlag(screen.timeUpBanner.get()) + ",\"gameOver\":" + shownFlag(screen.gameOverBanner.get()) +
                    ",\"noMove\":" + shownFlag(screen.noMoveBanner.get()) + "}");
    appendField(json, "timeBar", shownFlag(screen.timeBarSprite.get()));
    appendField(json, "confirm", shownFlag(screen.confirm.get()));
    // The positions of the two answers are given only while the question is open, in the same form
    // as the other buttons.
    if (PlayScreen::panelShown(screen.confirm.get())) {
        std::string answers = "{";
        bool first = true;
        appendButton(answers, first, "yes", screen.confirm->getYesButton());
        appendButton(answers, first, "no", screen.confirm->getNoButton());
        appendField(json, "answers", answers + "}");
    }
    appendField(json, "sound", sounds.soundOn() ? "true" : "false");
    appendField(json, "demoCaption", shownFlag(screen.demoCaption.get()));
    appendField(json, "pressKey", shownFlag(screen.pressKeySprite.get()));
}

// What the screen shows of the play state: the markers on the board, the side panel's
// numbers, the panel on top and the popups.
void PlayAutomation::appendShownFields(std::string& json) {
    const bool boardShown = PlayScreen::panelShown(screen.boardPanel.get());
    // The ring counts as shown only together with the board panel, since a marker's own flag says
    // nothing about the panel it lies on.
    const bool ringShown = boardShown && PlayScreen::panelShown(screen.selectionMarker.get());
    appendField(json, "selectionShown", ringShown ? cellJson(screen.ringShownOn()) : std::string("null"));
    std::string hints = "[";
    for (int i = 0; i < 2; ++i) {
        // The two markers are judged separately, so the list can hold none, one or two cells.
        if (!boardShown || !PlayScreen::panelShown(screen.hintMarkers[i].get())) continue;
        if (hints.size() > 1) hints += ",";
        hints += cellJson(screen.hintShownOn()[i]);
    }
    appendField(json, "hintShown", hints + "]");
    appendField(json, "panelShows",
                "{\"score\":" + displayJson(screen.scoreDisplay.get()) + ",\"level\":" +
                    displayJson(screen.levelDisplay.get()) + ",\"toClear\":" + displayJson(screen.ballsDisplay.get()) +
                    ",\"moves\":" + displayJson(screen.movesDisplay.get()) + "}");
    // The order decides the answer: the first panel shown is the one reported. With the question
    // open over the menu, the field says "confirm".
    const std::pair<const char*, Sprite*> panels[] = {{"confirm", screen.confirm.get()},
                                                      {"menu", screen.menuPicture.get()},
                                                      {"options", screen.options.get()},
                                                      {"help", screen.instructions.get()},
                                                      {"scores", screen.highScores.get()}};
    std::string open = "null";
    for (const auto& [name, panel] : panels) {
        if (!PlayScreen::panelShown(panel)) continue;
        open = std::string("\"") + name + "\"";
        break;
    }
    appendField(json, "panelOpen", open);
    appendField(json, "popups", screen.popupsShown());
}

// Answers false and leaves `out` as it was when there is no board, no such cell, or no ball
// pictures yet.
bool PlayAutomation::cellCenter(int c, int h, Point& out) {
    Board* board = view.board();
    if (!board || !board->exists(c, h) || view.restingBalls().empty()) return false;
    // The view takes the half-row first, while the board's own calls take the column first.
    SprongySprite* ball = view.ballSprite(h, c);
    const PlayLayout::Place place = screen.boardPlace();
    // The ball's position is relative to the board, so the board's place is added: a board at 100
    // with a ball at 40 that is 30 wide gives 100 + 40 + 15 = 155. It is the picture's present
    // position, so a gliding ball gives a point on its way and not its final cell.
    out.x = place.x + ball->getX() + ball->getWidth() / 2;
    out.y = place.y + ball->getY() + ball->getHeight() / 2;
    return true;
}
