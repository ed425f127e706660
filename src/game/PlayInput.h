#pragma once

#include <memory>
#include <vector>

#include "game/PlayScreen.h"

class BoardView;
class ButtonSprite;
class Event;
class GameFlow;
class KeyCursor;
class PlayAutomation;
class SprongyCanvas;

// The player's hands on the game: the mouse on the board, the buttons and the panels,
// keys, the focus ring that Tab moves over the buttons, and the board's keyboard cursor
// (a game controller's buttons arrive as the same keys).
class PlayInput {
public:
    explicit PlayInput(SprongyCanvas& owner);
    ~PlayInput();

    // The canvas's current event: mouse events and the demo's messages.
    void handleEvent();
    // Keys once the play screen is built.
    bool keyDown(Event* e, int key);
    void syncCursor();
    // The keyboard's place on the board and the button Tab has reached (held by the screen).
    std::unique_ptr<KeyCursor> keyCursor;
    bool cursorWanted = false;
    ButtonSprite* focused = nullptr;
    // A press on a ball armed a drag: its release over a neighbour swaps them.
    bool dragArmed = false;

private:
    void onMouseDown(Event* e);
    void onMouseUp(Event* e);
    void onMouseMove(Event* e);
    // A press on one of the state's own buttons; false when it is on none of them.
    bool pressStateButton(int x, int y);
    void press(PlayScreen::Press press);
    void closePanel(bool optionsPanel);
    // What the options panel's answer to a press asks of the game.
    void optionsAnswered(int answer);
    void openWebLink(bool playing);
    void boardClick(int x, int y, bool release);
    void updateButtonHover(ButtonSprite* button, int x, int y, bool& overActive);
    // The question before the high scores are cleared, asked inside the game's screen.
    void askToClear();
    void answerClear(bool yes);
    bool confirmKey(int key);

    // Play without a mouse: the board's keyboard cursor, the focused button, backing out
    // of panels. Keys the game has no other use for.
    bool navigationKey(int key);
    bool optionsKey(int key);
    bool cursorUsable() const;
    void moveCursor(int key);
    void actOnCursor();
    std::vector<ButtonSprite*> reachableButtons();
    bool focusNext();
    bool pressFocused();
    void setFocus(ButtonSprite* button);
    bool backOut();
    void pressAt(int x, int y);

    SprongyCanvas& canvas;
    PlayScreen& screen;
    BoardView& view;
    GameFlow& flow;
    PlayAutomation& automation;
};
