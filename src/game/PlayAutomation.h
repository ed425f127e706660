#pragma once

#include <string>

class BoardView;
class Event;
class GameFlow;
class PlayInput;
class PlayScreen;
class SprongyCanvas;
class Point;

// What plays and reports the game without a player: the demo's messages and its
// automatic moves, the hint markers, and the fields and cell centres that scripts read.
class PlayAutomation {
public:
    explicit PlayAutomation(SprongyCanvas& owner);

    // Queued like the player's input, so that the demo takes turns with it.
    void postAction(const char* text);
    void onAction(Event* e);
    void showHint();
    // Makes the move the hint shows.
    void performHint();

    void appendDumpFields(std::string& json);
    bool cellCenter(int c, int h, Point& out);

private:
    void appendPlayFields(std::string& json);
    void appendBoardFields(std::string& json);
    void appendButtonFields(std::string& json);
    void appendPanelFields(std::string& json);

    SprongyCanvas& canvas;
    PlayScreen& screen;
    BoardView& view;
    GameFlow& flow;
    PlayInput& input;
};
