#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameCanvas.h"
#include "game/DropListener.h"
#include "runtime/Random.h"
#include "runtime/Ref.h"

class AnimateSprite;
class Board;
class ButtonSprite;
class ConfirmPanel;
class FancyContainer;
class HighScoreSprite;
class InstructDialog;
class KeyCursor;
class NumberSprite;
class OptionsSprite;
class Sprite;
class SprongySprite;
class User;

// The game: the board of balls, the rules of play, levels, time and score, the buttons
// and panels of the play screen, and the demo that plays itself on the title screen.
//
// Everything here runs with the canvas monitor held: the frame step on the render thread,
// mouse events and the demo's messages on the input thread, keys on the window thread.
class SprongyCanvas : public GameCanvas, private DropListener {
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

    bool isDemo() const { return demo; }
    lang::Random& random() { return randomGenerator; }
    int getState() const { return state; }
    int getScore() const { return score; }
    int getLevel() const { return level; }
    int getBallsToClear() const { return ballsToClear; }
    // Null until the data file has been read with a usable board size.
    Board* getBoard() { return board.get(); }

private:
    // The board's ball pictures and the play flow.
    SprongySprite* ballSprite(int h, int c);
    void cellPosition(int h, int c, int& x, int& y) const;
    void placeBall(AnimateSprite* sprite, int h, int c, bool glide, int steps, bool jitter);
    int drawKind();
    int drawFillKind();
    bool fillBoard(bool dropIn);
    bool fillOnce(bool dropIn);
    void blinkStep();
    void placeAllBalls(bool jitter);
    void swapBalls();
    int detectLines(int limit);
    void launchMarked();
    bool dropStep();
    int countMoves();
    bool allAtRest();
    void deselectIf(int c, int h);
    void clearSelection();
    void cascadeStep();
    void ballFell(int c, int h, int fromC, int fromH, int steps) override;
    int ballEntered(int c, int h, int steps) override;
    void launchAll();

    // The frame step of each state.
    void stepWaiting();
    void stepSwapping();
    void stepSwappingBack();
    void stepCascading();
    void stepLevelEnd();
    void stepLevelStart();
    void stepGameOver();
    void waitForMove();
    void takeFromBallsToClear(int balls);
    void beginLevelEnd();
    void slideBallsOut();
    void nextLevel();
    void gameOver();
    void stopFlyingBalls();
    void fillFailed();
    void setMusic(bool on);
    void showPopup(int points, int x, int y, bool floating);
    void popupAtFirstMarked(int points);
    void scoreLines();
    void chainBonus();
    void fillTimeBar();
    void growTimeBar();
    void shrinkTimeBar();
    void drawTimeBar();

    // Input.
    void onMouseDown(Event* e);
    void onMouseUp(Event* e);
    void onMouseMove(Event* e);
    void onAction(Event* e);
    void pressOnOptions(Event* e);
    // What the options panel's answer to a press asks of the game.
    void optionsAnswered(int answer);
    void pressOnMenu(int x, int y);
    void pressWhilePaused(int x, int y);
    void pressOnTitle(int x, int y);
    void openWebLink(bool playing);
    void boardClick(int x, int y, bool release);
    void togglePause();
    void showHighScores(bool on);
    void showInstructions(bool on);
    void showMenu(bool on);
    void showOptions(bool on);
    void showBoard(bool on);
    void updateButtonHover(ButtonSprite* button, int x, int y, bool& overActive);
    // The demo gives the screen back to the player.
    void endDemo();
    void toggleSound();
    void showSoundState();
    // The demo's caption and the pause picture's "press any key" follow what is shown.
    void syncCaptions();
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
    void syncCursor();
    void actOnCursor();
    std::vector<ButtonSprite*> reachableButtons();
    bool focusNext();
    bool pressFocused();
    void setFocus(ButtonSprite* button);
    bool backOut();
    void pressAt(int x, int y);

    // Demo and automatic moves.
    void postAction(const char* text);
    void showHint();
    void performHint();

    User* user();
    int param(int index) const;
    bool webLinkEnabled();
    bool panelShown(Sprite* panel);

protected:
    // The game's state, open to subclasses so that a test can set up a position.
    lang::Random randomGenerator;
    std::unique_ptr<Board> board;
    std::vector<lang::Ref<SprongySprite>> ballSprites;
    std::vector<lang::Ref<SprongySprite>> flyingBalls;
    int flyingIndex = 0;
    int kindSpan = 0;
    int kindLimit = 0;
    bool playReady = false;

    // The pending swap and the selection.
    int c1 = -1, h1 = -1, c2 = -1, h2 = -1;
    bool nothingSelected = true;
    bool dragArmed = false;

    bool moved = false;
    bool noStones = false;

    int state = kTitle;
    int score = 0;
    int level = 0;
    int timeLeft = 0;
    int timeLimit = 0;
    int framesPerTick = 12;
    int tickCountdown = 0;
    int prevTimeLeft = 0;
    int ticksThisLevel = 0;
    int ballsToClear = 0;
    int chain = 0;
    int timeBar = 0;
    int popupCountdown = 0;
    int blinkCountdown = 3;
    int levelEndCountdown = 0;
    int gameOverCountdown = 0;
    int noMoveCountdown = 0;
    int idleFrames = 0;
    int demoWait = 0;
    int pausedState = 0;
    int panelReturnState = 0;
    int musicIndex = 18;
    bool demo = false;
    bool easy = false;

    // The keyboard's place on the board, shown only once a key or a controller moved it
    // and until the mouse moves; the button Tab has reached (held by its member below).
    std::unique_ptr<KeyCursor> keyCursor;
    bool cursorWanted = false;
    ButtonSprite* focused = nullptr;

    // The play screen. Each is also held by the sprite list or the board panel.
    lang::Ref<Sprite> background;
    lang::Ref<FancyContainer> boardPanel;
    lang::Ref<AnimateSprite> timeBarSprite;
    lang::Ref<AnimateSprite> timeCap;
    lang::Ref<AnimateSprite> timeUpBanner;
    lang::Ref<NumberSprite> scoreDisplay;
    lang::Ref<NumberSprite> levelDisplay;
    lang::Ref<NumberSprite> timeDisplay;
    lang::Ref<NumberSprite> ballsDisplay;
    lang::Ref<NumberSprite> movesDisplay;
    lang::Ref<Sprite> pausePicture;
    lang::Ref<ButtonSprite> autoMoveButton;
    lang::Ref<ButtonSprite> newGameButton;
    lang::Ref<ButtonSprite> pauseButton;
    lang::Ref<ButtonSprite> resumeButton;
    lang::Ref<ButtonSprite> instructionsButton;
    lang::Ref<ButtonSprite> optionsButton;
    lang::Ref<ButtonSprite> menuButton;
    lang::Ref<ButtonSprite> webLinkButton;
    lang::Ref<AnimateSprite> popupBubble;
    lang::Ref<NumberSprite> popupNumber;
    lang::Ref<HighScoreSprite> highScores;
    lang::Ref<InstructDialog> instructions;
    lang::Ref<OptionsSprite> options;
    lang::Ref<Sprite> menuPicture;
    lang::Ref<ButtonSprite> quitButton;
    lang::Ref<ButtonSprite> returnButton;
    lang::Ref<ButtonSprite> endGameButton;
    lang::Ref<AnimateSprite> selectionMarker;
    lang::Ref<Sprite> cursorSprite;
    lang::Ref<AnimateSprite> hintMarkers[2];
    lang::Ref<AnimateSprite> levelEndBanner;
    lang::Ref<AnimateSprite> gameOverBanner;
    lang::Ref<AnimateSprite> noMoveBanner;
    lang::Ref<Sprite> demoCaption;
    lang::Ref<Sprite> pressKeySprite;
    lang::Ref<ButtonSprite> soundSwitch;
    lang::Ref<ConfirmPanel> confirm;
};
