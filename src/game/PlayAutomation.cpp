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
#include "game/SprongyCanvas.h"
#include "game/SprongySprite.h"
#include "graphics/Point.h"
#include "platform/CodePage.h"
#include "resources/PlayLayout.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "store/User.h"
#include "window/Event.h"

using enum SprongyCanvas::State;

namespace {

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

void appendButton(std::string& json, bool& first, const char* name, ButtonSprite* button) {
    json += first ? "\"" : ",\"";
    first = false;
    json += name;
    json += "\":[";
    json += std::to_string(button->getX()) + "," + std::to_string(button->getY()) + "," +
            std::to_string(button->getWidth()) + "," + std::to_string(button->getHeight()) + "," +
            std::to_string(button->getState()) + "]";
}

}  // namespace

PlayAutomation::PlayAutomation(SprongyCanvas& owner)
    : canvas(owner), screen(owner.screen), view(owner.view), flow(owner.flow), input(owner.input) {}

void PlayAutomation::postAction(const char* text) {
    auto message = lang::make<Event>(&canvas, Event::ACTION_EVENT, lang::make<lang::String>(text).get());
    canvas.postEvent(message.get());
}

void PlayAutomation::onAction(Event* e) {
    lang::Synchronized guard(&canvas, true);
    lang::Object* arg = e->arg.get();
    if (!arg || !arg->instanceOf("String")) return;
    auto* text = static_cast<lang::String*>(arg);
    if (text->equals("AUTOMOVE")) {
        if (flow.demo) performHint();
    } else if (text->equals("STARTDEMO") && flow.state == kTitle) {
        flow.startGame(true);
    }
}

void PlayAutomation::showHint() {
    const int cells[2][2] = {{canvas.board->hintC1(), canvas.board->hintH1()},
                             {canvas.board->hintC2(), canvas.board->hintH2()}};
    for (int i = 0; i < 2; ++i) {
        SprongySprite* ball = view.ballSprite(cells[i][1], cells[i][0]);
        screen.hintMarkers[i]->setLocation(ball->getX() + SprongyCanvas::kMarkerDx,
                                           ball->getY() + SprongyCanvas::kMarkerDy);
        screen.hintMarkers[i]->setVisible(true);
    }
}

void PlayAutomation::performHint() {
    view.nothingSelected = true;
    screen.selectionMarker->setVisible(false);
    for (auto& marker : screen.hintMarkers) marker->setVisible(false);
    flow.state = kSwapping;
    view.c1 = canvas.board->hintC1();
    view.h1 = canvas.board->hintH1();
    view.c2 = canvas.board->hintC2();
    view.h2 = canvas.board->hintH2();
    view.swapBalls();
}

void PlayAutomation::appendDumpFields(std::string& json) {
    lang::Synchronized guard(&canvas, true);
    appendPlayFields(json);
    appendBoardFields(json);
    appendButtonFields(json);
    appendPanelFields(json);
}

// The state of play, the score and the move in hand.
void PlayAutomation::appendPlayFields(std::string& json) {
    appendField(json, "state", flow.state);
    appendField(json, "score", flow.score);
    appendField(json, "shown", screen.scoreDisplay ? screen.scoreDisplay->getValue() : 0);
    appendField(json, "level", flow.level);
    appendField(json, "timeLeft", flow.timeLeft);
    appendField(json, "ballsToClear", flow.ballsToClear);
    appendField(json, "chain", flow.chain);
    appendField(json, "moveCount", canvas.board ? canvas.board->moveCount() : 0);
    if (canvas.board) {
        appendField(json, "hint",
                    "[" + std::to_string(canvas.board->hintC1()) + "," + std::to_string(canvas.board->hintH1()) + "," +
                        std::to_string(canvas.board->hintC2()) + "," + std::to_string(canvas.board->hintH2()) + "]");
    } else {
        appendField(json, "hint", "[-1,-1,-1,-1]");
    }
    appendField(json, "demo", flow.demo ? "true" : "false");
    appendField(json, "easy", flow.easy ? "true" : "false");
    appendField(json, "selected",
                view.nothingSelected ? std::string("null")
                                     : "[" + std::to_string(view.c1) + "," + std::to_string(view.h1) + "]");
}

void PlayAutomation::appendBoardFields(std::string& json) {
    appendField(json, "columns", canvas.board ? canvas.board->columns() : 0);
    appendField(json, "halfRows", canvas.board ? canvas.board->halfRows() : 0);
    std::string cells = "[";
    for (int c = 0; canvas.board && c < canvas.board->columns(); ++c) {
        cells += c ? ",[" : "[";
        for (int h = 0; h < canvas.board->halfRows(); ++h) {
            if (h) cells += ",";
            cells += canvas.board->exists(c, h) ? std::to_string(canvas.board->cell(c, h)) : "null";
        }
        cells += "]";
    }
    appendField(json, "cells", cells + "]");
}

// Where the buttons stand and in which state, the keyboard cursor, and the focus.
void PlayAutomation::appendButtonFields(std::string& json) {
    std::string buttons = "{";
    if (canvas.playReady) {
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
    }
    appendField(json, "buttons", buttons + "}");
    bool cursorShown = screen.cursorSprite && screen.cursorSprite->isVisible();
    appendField(json, "cursor",
                cursorShown ? "[" + std::to_string(input.keyCursor->column()) + "," +
                                  std::to_string(input.keyCursor->halfRow()) + "]"
                            : std::string("null"));
    const std::pair<const char*, ButtonSprite*> named[] = {
        {"newGame", screen.newGameButton.get()},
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
        {"confirmYes", screen.confirm ? screen.confirm->getYesButton() : nullptr},
        {"confirmNo", screen.confirm ? screen.confirm->getNoButton() : nullptr},
        {"sound", screen.soundSwitch.get()}};
    std::string focus = "null";
    for (const auto& [name, button] : named)
        if (input.focused && button == input.focused) focus = std::string("\"") + name + "\"";
    if (PlayScreen::panelShown(screen.options.get()) && *screen.options->focusName())
        focus = std::string("\"") + screen.options->focusName() + "\"";
    appendField(json, "focus", focus);
}

// What lies over the board: panels, banners, the question and the captions.
void PlayAutomation::appendPanelFields(std::string& json) {
    // The help's page on show, -1 while it is closed.
    appendField(json, "help",
                PlayScreen::panelShown(screen.instructions.get()) ? screen.instructions->getCurrentPage() : -1);
    appendField(json, "scores", PlayScreen::panelShown(screen.highScores.get()) ? "true" : "false");
    // The names the table shows, as the player reads them.
    if (PlayScreen::panelShown(screen.highScores.get()) && !screen.highScores->isEnteringName()) {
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
    if (PlayScreen::panelShown(screen.confirm.get())) {
        std::string answers = "{";
        bool first = true;
        appendButton(answers, first, "yes", screen.confirm->getYesButton());
        appendButton(answers, first, "no", screen.confirm->getNoButton());
        appendField(json, "answers", answers + "}");
    }
    appendField(json, "sound", canvas.soundEnabled ? "true" : "false");
    appendField(json, "demoCaption", shownFlag(screen.demoCaption.get()));
    appendField(json, "pressKey", shownFlag(screen.pressKeySprite.get()));
}

bool PlayAutomation::cellCenter(int c, int h, Point& out) {
    lang::Synchronized guard(&canvas, true);
    if (!canvas.board || !canvas.playReady || !canvas.board->exists(c, h)) return false;
    SprongySprite* ball = view.ballSprite(h, c);
    const PlayLayout::Place board = screen.boardPlace();
    out.x = board.x + ball->getX() + ball->getWidth() / 2;
    out.y = board.y + ball->getY() + ball->getHeight() / 2;
    return true;
}
