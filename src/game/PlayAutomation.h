#pragma once

#include <string>

class BoardView;
class Event;
class GameFlow;
class PlayInput;
class PlayScreen;
class PlaySounds;
class Point;

// What plays and reports the game without a player: the demo's messages, and the fields
// and cell centres that scripts read. The fields give the play state and, beside it,
// what the screen shows of it.
class PlayAutomation {
public:
    PlayAutomation(GameFlow& flow, PlayScreen& screen, BoardView& view, PlayInput& input, PlaySounds& sounds);

    // The demo's messages, queued like the player's input so that the demo takes turns with it.
    void onAction(Event* e);

    // `built`: the play screen has been built from the loaded pictures.
    void appendDumpFields(std::string& json, bool built);
    bool cellCenter(int c, int h, Point& out);

private:
    void appendPlayFields(std::string& json, bool built);
    void appendBoardFields(std::string& json);
    void appendButtonFields(std::string& json, bool built);
    void appendPanelFields(std::string& json);
    void appendShownFields(std::string& json);

    GameFlow& flow;
    PlayScreen& screen;
    BoardView& view;
    PlayInput& input;
    PlaySounds& sounds;
};
