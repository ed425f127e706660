#pragma once

#include <string>
#include <vector>

#include "engine/GameCanvas.h"
#include "game/BoardView.h"
#include "game/GameFlow.h"
#include "game/PlayAutomation.h"
#include "game/PlayHost.h"
#include "game/PlayInput.h"
#include "game/PlayScreen.h"
#include "game/PlaySounds.h"
#include "game/PlayState.h"
#include "game/SavedGame.h"
#include "resources/PlayLayout.h"
#include "runtime/Random.h"

class Board;
class User;

// The game: the board of balls, the rules of play, levels, time and score, the buttons
// and panels of the play screen, and the demo that plays itself on the title screen.
//
// It owns the parts that do the work and hands each the few services it needs: the game
// flow, which holds the play state; the board view; the play screen, brought up to date
// from the play state after every frame step and every input; the player's input; and
// the automation. Everything runs with the canvas monitor held: the frame step on the
// render thread, mouse events and the demo's messages on the input thread, keys on the
// window thread.
class SprongyCanvas : public GameCanvas, private PlaySounds, private PlayHost {
public:
    // The states of play.
    using State = PlayState::State;
    using enum PlayState::State;

    // Random numbers seeded from the clock.
    SprongyCanvas();
    // Random numbers seeded with `seed`, so that a run can be repeated exactly.
    explicit SprongyCanvas(int seed);
    ~SprongyCanvas() override;

    bool instanceOf(const char* className) const override;
    bool keyDown(Event* e, int key) override;
    // Also keeps a game the player is leaving, once the frames have stopped: in the
    // settings store, for the next run's title to offer.
    void stop() override;
    void pause() override;
    // On the title and paused no clock of play runs, only the pictures: the frame loop
    // may take its steps ahead.
    bool mayRunAhead() override;
    // Also builds the board from the data file's numbers.
    void init(const lang::String& directory, lang::Object* owner, const lang::String& dataFileName,
              int unused) override;
    // Also lets go of the game controllers taken at init.
    void destroy() override;
    bool acceptResources() override;
    // Builds the play screen from the loaded images, in the order the data file lists them.
    void resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) override;
    void updateSprites() override;
    void handleEvent() override;
    void appendDumpFields(std::string& json) override;
    bool cellCenter(int c, int h, Point& out) override;

    // Start a game (a demo when `demo`), and end one, handing the result to the high-score
    // panel when `record`.
    void startGame(bool demo);
    void endGame(bool record);

    const PlayState& play() const { return flow.state(); }
    bool isDemo() const { return play().demo(); }
    int getState() const { return play().state(); }
    int getScore() const { return play().score(); }
    int getLevel() const { return play().level(); }
    int getBallsToClear() const { return play().ballsToClear(); }
    // Null until the data file has been read with a usable board size.
    Board* getBoard() { return view.board(); }

private:
    User* user();
    // The screen follows the play state: after each frame step and each input.
    void showPlay();

    void playEffect(int sound) override;
    void loopMusic(int sound) override;
    void stopMusic(int sound) override;
    bool soundOn() const override;
    void switchSound() override;
    void postAction(const char* text) override;
    void postClick(int x, int y) override;
    void takeFocus() override;
    void showHandCursor(bool hand) override;
    void makeWayForBrowser() override;
    bool easyChosen() override;
    void quitGame() override;
    void continueKeptGame() override;
    void dropKeptGame() override;
    // The game kept in the store, when there is one the data file can play: offered on
    // the title. One that cannot be played is said and dropped.
    void offerKeptGame();
    SavedGame::Parts gameParts() { return {flow.state(), view, screen}; }

protected:
    // The game's parts, open to subclasses so that a test can set up a position.
    lang::Random randomGenerator;
    bool playReady = false;
    // Kept once: a second stop finds the same game.
    bool leftGameKept = false;
    // The data file's numbers by name, taken each time a data file is found playable.
    PlayLayout layout{std::vector<int>()};
    GameFlow flow{view, screen, *this, *this};
    BoardView view{flow.state(), *this, randomGenerator, layout};
    PlayScreen screen{view, layout};
    PlayInput input{flow, screen, view, *this, *this};
    PlayAutomation automation{flow, screen, view, input, *this};
};
