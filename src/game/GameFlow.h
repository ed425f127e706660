#pragma once

#include "game/PlayState.h"

class BoardView;
class PlayHost;
class PlayLayout;
class PlayScreen;
class PlaySounds;

// The course of a game: the play state and its frame step, levels, score and popups,
// the time bar, the music, pausing, and the panels. What changes the play in more than
// the state (the board, the sounds, the popups) is done here once, for the player's
// input and the demo alike.
class GameFlow {
public:
    GameFlow(BoardView& view, PlayScreen& screen, PlaySounds& sounds, PlayHost& host);

    const PlayState& state() const { return play; }
    PlayState& state() { return play; }

    // The play screen is built: the title.
    void loaded();
    void step();
    void startGame(bool demoGame);
    // A game kept from an earlier run has been read into the play state, the board and its
    // balls: it waits paused, as it was left.
    void continued();
    void endGame(bool record);
    void togglePause();
    void toggleSound();
    // A swap of two neighbours begins, by the player's hand or the hint's.
    void beginSwap(PlayState::Cell first, PlayState::Cell second);
    // The move the hint shows; the player's own once per level.
    void playHint();
    void autoMove();
    // A panel opened from a running game pauses it; the menu and the options go back to
    // where they were opened, and a game that was running runs on.
    void openPanel(PlayState::Panel panel);
    void closePanel(PlayState::Panel panel);
    // The options panel closes to show the scores; a running game stays paused under them.
    void showScoresFromOptions();

private:
    void stepWaiting();
    void stepSwapping();
    void stepSwappingBack();
    void stepCascading();
    void stepLevelEnd();
    void stepLevelStart();
    void stepGameOver();
    void gameOver();
    void beginLevelEnd();
    void waitForMove();
    bool fillBoard(bool dropIn);
    void fillFailed();
    void cascadeStep();
    bool dropStep();
    void takeLines();
    void setMusic(bool on);
    void scoreLines();
    void chainBonus();
    void popupAtFirstMarked(int points);

    PlayState play;
    BoardView& view;
    PlayScreen& screen;
    PlaySounds& sounds;
    PlayHost& host;
};
