#pragma once

#include <vector>

#include "resources/PlayLayout.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

class AnimateSprite;
class BoardView;
class ButtonSprite;
class ConfirmPanel;
class FancyContainer;
class GameFlow;
class HighScoreSprite;
class Image;
class ImageArray;
class InstructDialog;
class NumberSprite;
class OptionsSprite;
class Sprite;
class SprongyCanvas;

namespace lang {
class ObjectArray;
}

// The play screen as built from the loaded pictures: the sprites, buttons and panels, each
// in its slot of the canvas's sprite list, and which buttons each state of play offers.
class PlayScreen {
public:
    // What pressing one of a state's buttons asks of the game.
    enum class Press { kNewGame, kPause, kResume, kAutoMove, kOptions, kInstructions, kMenu, kReturn, kEndGame, kQuit };
    struct StateButton {
        ButtonSprite* button;
        Press press;
    };

    // Slots of the canvas's sprite list that the screen fills.
    static constexpr int kSpriteCount = 45;

    explicit PlayScreen(SprongyCanvas& owner);
    ~PlayScreen();

    // Builds every sprite from the pictures, in the order the data file lists them.
    void build(ImageArray* images, lang::ObjectArray* clips);

    // The buttons of a state, in the order Tab visits them: as they stand on the screen,
    // top to bottom, then left to right. The mouse tries the same ones. The web link and
    // the sound switch serve every screen and are not among them.
    std::vector<StateButton> buttonsOf(int state, bool demo);

    // The page the web-link button opens: the settings' own, else the one built in.
    lang::String webAddress();
    bool webLinkEnabled();
    static bool panelShown(Sprite* panel);
    // Where the board panel's corner stands on the canvas; the balls and cells are
    // placed on the panel, counted from it.
    PlayLayout::Place boardPlace() const;
    // Where the popup's number first stands, and the level bonus is shown.
    PlayLayout::Place popupNumberPlace() const;
    // The time bar's corner; its length and end cap are measured from it.
    PlayLayout::Place timeBarPlace() const;
    // The sound switch shows whether sound is on, keeping its highlight.
    void showSoundState();
    void showBoard(bool on);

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
    void buildPlayArea(ImageArray* images);
    void buildDisplays(ImageArray* images);
    void buildButtons(ImageArray* images);
    void buildPanels(ImageArray* images);
    void buildBoardPanel();
    void buildOverlays();

    SprongyCanvas& canvas;
    BoardView& view;
};
