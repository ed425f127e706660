#pragma once

#include <vector>

#include "game/PlayState.h"
#include "resources/PlayLayout.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

class AnimateSprite;
class BoardView;
class ButtonSprite;
class ConfirmPanel;
class FancyContainer;
class GameCanvas;
class HighScoreSprite;
class Image;
class ImageArray;
class InstructDialog;
class NumberSprite;
class OptionsSprite;
class SaveRecord;
class Sprite;
class User;

namespace lang {
class IntArray;
class ObjectArray;
class StringArray;
}

// The play screen as built from the loaded pictures: the sprites, buttons and panels, each
// in its slot of the canvas's sprite list, and which buttons each state of play offers.
// After every frame step and every input the screen is brought up to date from the play
// state: what shows, where the markers stand, the side panel's numbers, which buttons
// work. Only the popups come as events, as they fade and rise on their own.
class PlayScreen {
public:
    // What pressing one of a state's buttons asks of the game.
    enum class Press { kNewGame, kContinue, kPause, kResume, kAutoMove, kOptions, kInstructions, kMenu, kReturn, kEndGame, kQuit };
    struct StateButton {
        ButtonSprite* button;
        Press press;
    };

    // Slots of the canvas's sprite list that the screen fills.
    static constexpr int kSpriteCount = 45;

    PlayScreen(BoardView& view, const PlayLayout& layout);
    ~PlayScreen();

    // What the screen is built into, and from besides the pictures: the canvas's sprite
    // list and size, the settings, and the data file's numbers and texts.
    struct BuildTarget {
        GameCanvas& canvas;
        User* store;
        lang::IntArray* params;
        lang::StringArray* texts;
    };

    // Builds every sprite from the pictures, in the order the data file lists them.
    void build(const BuildTarget& into, ImageArray* images, lang::ObjectArray* clips);
    // Brings every sprite that mirrors the play state up to date: after each frame step
    // and each input. `cursor` is the keyboard's cell when its marker shows.
    void show(const PlayState& play, PlayState::Cell cursor, bool soundOn);
    // The popups' own frames: the floating number fades as it rises.
    void stepPopup();
    // Points at the first ball of a line, floating up; the level bonus, in its bubble.
    void popup(int points, int x, int y);
    void popupLevelBonus(int points);
    void hidePopup();

    // The buttons that work now, in the order Tab visits them: as they stand on the
    // screen, top to bottom, then left to right. The mouse tries the same ones. The web
    // link and the sound switch serve every screen and are not among them.
    std::vector<StateButton> buttonsOf(const PlayState& play);
    // Every button of the sprite list, for the pointer's hover.
    std::vector<ButtonSprite*> allButtons();

    // The page the web-link button opens: the settings' own, else the one built in.
    lang::String webAddress();
    bool webLinkEnabled();
    static bool panelShown(Sprite* panel);
    // Where the board panel's corner stands on the canvas; the balls and cells are
    // placed on the panel, counted from it.
    PlayLayout::Place boardPlace() const;
    // The time bar's corner; its length and end cap are measured from it.
    PlayLayout::Place timeBarPlace() const;
    // What the dump reports of the picture.
    PlayState::Cell ringShownOn() const { return ringCell; }
    // The cells the hint markers are drawn on; none while they are hidden.
    const PlayState::Cell* hintShownOn() const { return hintCells; }
    int popupsShown() const;
    // The popups as they stand, for a game kept for the next run; read back all or nothing
    // (only checked unless `take`).
    void writePopups(SaveRecord& out) const;
    bool readPopups(SaveRecord& in, bool take);

    // Each is also held by the sprite list or the board panel.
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
    // Under New game on the title while a game left in an earlier run waits. The data
    // file does not list its picture: without one there is no button to offer it with.
    lang::Ref<ButtonSprite> continueButton;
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

private:
    void buildPlayArea(const BuildTarget& into, ImageArray* images);
    void buildDisplays(const BuildTarget& into, ImageArray* images);
    void buildButtons(const BuildTarget& into, ImageArray* images);
    void buildPanels(const BuildTarget& into, ImageArray* images);
    void buildBoardPanel(GameCanvas& canvas);
    void buildOverlays(GameCanvas& canvas);
    void showPopup(int points, int x, int y, bool floating);
    void buildContinueButton(GameCanvas& canvas);
    void showNumbers(const PlayState& play);
    void showClock(const PlayState& play);
    void showMarkers(const PlayState& play, PlayState::Cell cursor);
    void showPanels(const PlayState& play);
    void showButtons(const PlayState& play);
    // Every button of the state's table with what pressing it asks, in Tab's order.
    struct TableButton {
        ButtonSprite* sprite;
        PlayState::Button button;
        Press press;
    };
    std::vector<TableButton> tableButtons();
    void closeUpMenu(bool endGameShown);
    void showSoundState(bool soundOn);
    void showBoard(bool on);
    void placeMarker(AnimateSprite* marker, PlayState::Cell cell);

    BoardView& view;
    const PlayLayout& layout;
    User* store = nullptr;
    // What is drawn now of what the play state says.
    int popupCountdown = 0;
    int drawnTimeBar = -1;
    int drawnSound = -1;
    PlayState::Cell ringCell;
    PlayState::Cell hintCells[2];
};
