#pragma once

#include <memory>
#include <vector>

#include "game/PlayScreen.h"
#include "game/PlayState.h"

class BoardView;
class ButtonSprite;
class Event;
class GameFlow;
class KeyCursor;
class PlayHost;
class PlaySounds;

// The player's hands on the game: the mouse on the board, the buttons and the panels,
// keys, the focus ring that Tab moves over the buttons, and the board's keyboard cursor
// (a game controller's buttons arrive as the same keys).
class PlayInput {
public:
    PlayInput(GameFlow& flow, PlayScreen& screen, BoardView& view, PlaySounds& sounds, PlayHost& host);
    ~PlayInput();

    // The keyboard's cursor over a board of this size.
    void makeCursor(int columns, int halfRows);
    // The canvas's current mouse event.
    void handleEvent(Event* e);
    // Keys once the play screen is built.
    bool keyDown(Event* e, int key);
    // The cell of the keyboard's cursor while it shows; none otherwise.
    PlayState::Cell cursorShown() const;
    const KeyCursor* cursor() const { return keyCursor.get(); }
    // The button Tab has reached (held by the screen).
    ButtonSprite* focusedButton() const { return focused; }

private:
    void onMouseDown(Event* e);
    void onMouseUp(Event* e);
    void onMouseMove(Event* e);
    // A press on one of the state's own buttons; false when it is on none of them.
    bool pressStateButton(int x, int y);
    void press(PlayScreen::Press press);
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
    // Moves the focus one button on (1) or back (-1), round the ring.
    bool focusNext(int step);
    bool pressFocused();
    void setFocus(ButtonSprite* button);
    bool backOut();

    GameFlow& flow;
    PlayScreen& screen;
    BoardView& view;
    PlaySounds& sounds;
    PlayHost& host;
    std::unique_ptr<KeyCursor> keyCursor;
    // The keyboard's cursor shows on the board.
    bool cursorWanted = false;
    ButtonSprite* focused = nullptr;
    // A press on a ball armed a drag: its release over a neighbour swaps them.
    bool dragArmed = false;
};
