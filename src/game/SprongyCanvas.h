#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameCanvas.h"
#include "game/BoardView.h"
#include "game/GameFlow.h"
#include "game/PlayAutomation.h"
#include "game/PlayInput.h"
#include "game/PlayScreen.h"
#include "resources/PlayLayout.h"
#include "runtime/Random.h"

class Board;
class User;

// The game: the board of balls, the rules of play, levels, time and score, the buttons
// and panels of the play screen, and the demo that plays itself on the title screen.
//
// It owns the parts that do the work: the play screen it builds, the board view, the
// game flow, the player's input, and the automation. Everything runs with the canvas
// monitor held: the frame step on the render thread, mouse events and the demo's
// messages on the input thread, keys on the window thread.
class SprongyCanvas : public GameCanvas {
public:
    // The states of play.
    enum State {
        kTitle = 0,
        kWaiting = 1,
        kSwapping = 2,
        kSwappingBack = 3,
        kCascading = 4,
        kLevelEnd = 5,
        kLevelStart = 6,
        kGameOver = 7,
        kPaused = 8,
        kMenu = 9,
        kOptions = 10,
        kDemoWait = 11,
    };

    // Random numbers seeded from the clock.
    SprongyCanvas();
    // Random numbers seeded with `seed`, so that a run can be repeated exactly.
    explicit SprongyCanvas(int seed);
    ~SprongyCanvas() override;

    bool instanceOf(const char* className) const override;
    bool keyDown(Event* e, int key) override;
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

    bool isDemo() const { return flow.demo; }
    lang::Random& random() { return randomGenerator; }
    int getState() const { return flow.state; }
    int getScore() const { return flow.score; }
    int getLevel() const { return flow.level; }
    int getBallsToClear() const { return flow.ballsToClear; }
    // Null until the data file has been read with a usable board size.
    Board* getBoard() { return board.get(); }

private:
    // The parts reach the canvas's sprite list, sounds, layout and settings through
    // their owner.
    friend class BoardView;
    friend class GameFlow;
    friend class PlayAutomation;
    friend class PlayInput;
    friend class PlayScreen;

    // Markers sit this far up and left of the ball they mark.
    static constexpr int kMarkerDx = -5;
    static constexpr int kMarkerDy = -4;

    User* user();

protected:
    // The game's state and its parts, open to subclasses so that a test can set up a position.
    lang::Random randomGenerator;
    std::unique_ptr<Board> board;
    bool playReady = false;
    // The data file's numbers by name, taken each time a data file is found playable.
    PlayLayout layout{std::vector<int>()};
    PlayScreen screen{*this};
    BoardView view{*this};
    GameFlow flow{*this};
    PlayInput input{*this};
    PlayAutomation automation{*this};
};
