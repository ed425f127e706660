#pragma once

// What the play's parts ask of the window that hosts the game, handed to them by the
// canvas: messages and clicks queued like the player's input, the keyboard focus, the
// pointer's shape, the stored easy option, leaving the game, the game kept from a run before.
class PlayHost {
public:
    virtual ~PlayHost() = default;
    // Queued like the player's input, so that the demo takes turns with it.
    virtual void postAction(const char* text) = 0;
    // A press and a release at (x, y), queued like the mouse's.
    virtual void postClick(int x, int y) = 0;
    virtual void takeFocus() = 0;
    virtual void showHandCursor(bool hand) = 0;
    // The page is about to open in the browser: a full-screen game makes way for it.
    virtual void makeWayForBrowser() = 0;
    virtual bool easyChosen() = 0;
    virtual void quitGame() = 0;
    // The game left in an earlier run, which the title offers: played on where it was
    // left, or left behind for good by a new game.
    virtual void continueKeptGame() = 0;
    virtual void dropKeptGame() = 0;
};
