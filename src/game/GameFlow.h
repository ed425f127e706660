#pragma once

#include "resources/PlayLayout.h"

class BoardView;
class PlayAutomation;
class PlayInput;
class PlayScreen;
class SprongyCanvas;

// The course of a game: the state of play and its frame step, levels, score and popups,
// the time bar, the banners, pausing, and which panel is open.
class GameFlow {
public:
    explicit GameFlow(SprongyCanvas& owner);

    // A game is on and its clock runs.
    static bool isRunning(int state);

    void step();
    void startGame(bool demoGame);
    void endGame(bool record);
    void gameOver();
    void nextLevel();
    void fillFailed();
    void waitForMove();
    void takeFromBallsToClear(int balls);
    void setMusic(bool on);
    void scoreLines();
    void chainBonus();
    void drawTimeBar();
    void togglePause();
    void showHighScores(bool on);
    void showInstructions(bool on);
    void showMenu(bool on);
    void showOptions(bool on);
    void toggleSound();
    // The demo gives the screen back to the player.
    void endDemo();
    // The demo's caption and the pause picture's "press any key" follow what is shown.
    void syncCaptions();

    // The state of play, open to the canvas's other parts and to tests that set up a position.
    int state = 0;  // the title
    int score = 0;
    int level = 0;
    int timeLeft = 0;
    int timeLimit = 0;
    // The clock: a time unit every framesPerTick frames.
    int framesPerTick = 12;
    int tickCountdown = 0;
    int prevTimeLeft = 0;
    int ticksThisLevel = 0;
    int ballsToClear = 0;
    int chain = 0;
    int timeBar = 0;
    // Frames left of what is on show.
    int popupCountdown = 0;
    int blinkCountdown = 3;
    int levelEndCountdown = 0;
    int gameOverCountdown = 0;
    int noMoveCountdown = 0;
    int idleFrames = 0;
    int demoWait = 0;
    // Where a pause and an open panel go back to.
    int pausedState = 0;
    int panelReturnState = 0;
    int musicIndex = PlayLayout::kFirstMusic;  // until a game sets it
    bool demo = false;
    bool easy = false;

private:
    void stepWaiting();
    void stepSwapping();
    void stepSwappingBack();
    void stepCascading();
    void stepLevelEnd();
    void stepLevelStart();
    void stepGameOver();
    void beginLevelEnd();
    void showPopup(int points, int x, int y, bool floating);
    void popupAtFirstMarked(int points);
    void fillTimeBar();
    void growTimeBar();
    void shrinkTimeBar();

    SprongyCanvas& canvas;
    PlayScreen& screen;
    BoardView& view;
    PlayInput& input;
    PlayAutomation& automation;
};
