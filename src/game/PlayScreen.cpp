#include "game/PlayScreen.h"

#include <cstdint>

#include "audio/AudioClip.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "engine/Sprite.h"
#include "game/BoardView.h"
#include "game/GameFlow.h"
#include "game/SprongyCanvas.h"
#include "game/SprongySprite.h"
#include "graphics/Color.h"
#include "graphics/Dimension.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "graphics/Rectangle.h"
#include "platform/Url.h"
#include "runtime/ObjectArray.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "store/User.h"

// The maker's web page, opened by the web-link button when the settings name no other.
// Set at build time; without one the button stays inactive.
#ifndef SPRONGLE_WEB_URL
#define SPRONGLE_WEB_URL ""
#endif

using enum SprongyCanvas::State;

namespace {

// Slots of the sprite list.
constexpr int kBackgroundSlot = 0;
constexpr int kCornerSlot = 1;
constexpr int kBoardSlot = 2;
constexpr int kTimeBarSlot = 3;
constexpr int kTimeCapSlot = 4;
constexpr int kTimeUpSlot = 5;
constexpr int kScoreSlot = 6;
constexpr int kLevelSlot = 7;
constexpr int kTimeSlot = 8;
constexpr int kSoundSwitchSlot = 9;
constexpr int kBallsSlot = 22;
constexpr int kDemoCaptionSlot = 23;
constexpr int kMovesSlot = 24;
constexpr int kPauseSlot = 25;
constexpr int kAutoMoveSlot = 26;
constexpr int kPressKeySlot = 27;
constexpr int kNewGameSlot = 28;
constexpr int kPauseButtonSlot = 29;
constexpr int kResumeSlot = 30;
constexpr int kInstructionsButtonSlot = 31;
constexpr int kOptionsButtonSlot = 32;
constexpr int kMenuButtonSlot = 33;
constexpr int kWebLinkSlot = 34;
constexpr int kPopupBubbleSlot = 35;
constexpr int kPopupNumberSlot = 36;
constexpr int kHighScoresSlot = 37;
constexpr int kInstructionsSlot = 38;
constexpr int kOptionsSlot = 39;
constexpr int kMenuSlot = 40;
constexpr int kQuitSlot = 41;
constexpr int kReturnSlot = 42;
constexpr int kEndGameSlot = 43;
// Over everything: nothing else can be used while it asks.
constexpr int kConfirmSlot = 44;

// The sound switch's frames: on, on under the pointer, off, off under the pointer.
constexpr int kSoundOffFrames = 2;
// Where the sound switch sits: the top right corner, beside the logo's balls.
constexpr int kSoundSwitchRight = 8;
constexpr int kSoundSwitchTop = 8;
// The demo's caption stands this far above the board's bottom edge.
constexpr int kDemoCaptionBottom = 16;
constexpr uint32_t kBoardColour = 0xFF50504C;
// Frames between animation steps of the looping decorations.
constexpr int kDecorationPeriod = 4;
constexpr int kTimeUpPeriod = 8;

lang::Ref<AnimateSprite> makeAnimate(Image* image, int rows, int x, int y, bool visible) {
    auto sprite = lang::make<AnimateSprite>(image, 1, rows);
    sprite->setLocation(x, y);
    sprite->setVisible(visible);
    return sprite;
}

// Pictures the data file does not list, asked for by name: without one the game plays
// on, only that picture is not drawn.
Image* take(ImageArray* images, int& next) { return images->get(next++); }

lang::Ref<Image> namedImage(const char* name) { return lang::make<Image>(lang::String(name)); }

lang::Ref<ButtonSprite> makeButton(Image* image, int rows, int x, int y) {
    auto button = lang::make<ButtonSprite>(image, 1, rows);
    button->setLocation(x, y);
    return button;
}

lang::Ref<NumberSprite> makeNumber(Image* digits, int x, int y) {
    auto number = lang::make<NumberSprite>();
    number->setImage(digits);
    number->setLocation(x, y);
    return number;
}

}  // namespace

PlayScreen::PlayScreen(SprongyCanvas& owner) : canvas(owner), view(owner.view) {}

PlayScreen::~PlayScreen() = default;

// The pictures are taken in the data file's order: each part of the screen takes its own
// and leaves next at the first picture of the part after it.
void PlayScreen::build(ImageArray* images, lang::ObjectArray* clips) {
    int next = 0;
    buildPlayArea(images, next);
    view.makeBalls(take(images, next));
    Image* popupDigits = buildDisplays(images, next);
    buildButtons(images, next);
    buildPanels(images, next, popupDigits);
    buildBoardPanel();
    buildOverlays();
    for (int music : {SprongyCanvas::kMusicFirst, SprongyCanvas::kMusicLater}) {
        auto* clip = static_cast<AudioClip*>(clips->get(music));
        if (!clip) continue;
        options->addMusicClip(clip);
    }
}

// The corner and the background, the banners, the time bar and the markers.
void PlayScreen::buildPlayArea(ImageArray* images, int& next) {
    Image* corner = take(images, next);
    canvas.setSprite(kCornerSlot,
                     Sprite::placed(corner, canvas.size().width - (corner ? corner->getWidth() : 0), 0).get());
    background = Sprite::placed(take(images, next), 0, 0);
    canvas.setSprite(kBackgroundSlot, background.get());
    gameOverBanner = makeAnimate(take(images, next), 1, canvas.param(11), canvas.param(12), false);
    levelEndBanner = makeAnimate(take(images, next), 1, canvas.param(13), canvas.param(14), false);
    popupBubble = makeAnimate(take(images, next), 1, canvas.param(29), canvas.param(30), false);
    canvas.setSprite(kPopupBubbleSlot, popupBubble.get());
    noMoveBanner = makeAnimate(take(images, next), 1, canvas.param(47), canvas.param(48), false);
    timeBarSprite = makeAnimate(take(images, next), 1, canvas.param(31), canvas.param(32), true);
    canvas.setSprite(kTimeBarSlot, timeBarSprite.get());
    timeUpBanner = makeAnimate(take(images, next), 2, canvas.param(35), canvas.param(36), false);
    timeUpBanner->setFramePeriod(kTimeUpPeriod, 0);
    canvas.setSprite(kTimeUpSlot, timeUpBanner.get());
    timeCap = makeAnimate(take(images, next), 4, 0, 0, true);
    timeCap->setFramePeriod(kDecorationPeriod, 0);
    timeCap->setAnimation(1, true);
    canvas.setSprite(kTimeCapSlot, timeCap.get());
    selectionMarker = makeAnimate(take(images, next), 6, 0, 0, false);
    selectionMarker->setFramePeriod(kDecorationPeriod, 0);
    selectionMarker->setAnimation(1, true);
    for (auto& marker : hintMarkers) marker = lang::adopt(selectionMarker->clone());
}

// The numbers, the automatic-move button and the pause picture; answers the popup's
// digits, which the high-score panel also uses.
Image* PlayScreen::buildDisplays(ImageArray* images, int& next) {
    // The displays share one x: their right edge, so that the numbers line up.
    Image* digits = take(images, next);
    scoreDisplay = makeNumber(digits, canvas.param(3), canvas.param(4));
    canvas.setSprite(kScoreSlot, scoreDisplay.get());
    levelDisplay = makeNumber(digits, canvas.param(3), canvas.param(5));
    canvas.setSprite(kLevelSlot, levelDisplay.get());
    timeDisplay = makeNumber(digits, canvas.param(27), canvas.param(28));
    timeDisplay->setVisible(false);
    canvas.setSprite(kTimeSlot, timeDisplay.get());
    ballsDisplay = makeNumber(digits, canvas.param(3), canvas.param(49));
    canvas.setSprite(kBallsSlot, ballsDisplay.get());
    movesDisplay = makeNumber(digits, canvas.param(3), canvas.param(50));
    canvas.setSprite(kMovesSlot, movesDisplay.get());
    for (NumberSprite* display : {scoreDisplay.get(), levelDisplay.get(), ballsDisplay.get(), movesDisplay.get()})
        display->align = NumberSprite::kAlignRight;

    autoMoveButton = makeButton(take(images, next), 2, canvas.param(43), canvas.param(44));
    canvas.setSprite(kAutoMoveSlot, autoMoveButton.get());
    Image* popupDigits = take(images, next);
    popupNumber = makeNumber(popupDigits, canvas.param(17), canvas.param(18));
    popupNumber->setVisible(false);
    canvas.setSprite(kPopupNumberSlot, popupNumber.get());
    pausePicture = Sprite::placed(take(images, next), canvas.param(51), canvas.param(52));
    pausePicture->setVisible(false);
    canvas.setSprite(kPauseSlot, pausePicture.get());
    return popupDigits;
}

void PlayScreen::buildButtons(ImageArray* images, int& next) {
    // New game, pause and resume share one strip and one spot, two frames each.
    Image* gameButtons = take(images, next);
    ButtonSprite* sharing[3];
    lang::Ref<ButtonSprite>* holders[3] = {&newGameButton, &pauseButton, &resumeButton};
    const int slots[3] = {kNewGameSlot, kPauseButtonSlot, kResumeSlot};
    for (int i = 0; i < 3; ++i) {
        *holders[i] = makeButton(gameButtons, 6, canvas.param(53), canvas.param(54));
        sharing[i] = holders[i]->get();
        sharing[i]->stateFrames[1] = 2 * i;
        sharing[i]->stateFrames[2] = 2 * i + 1;
        canvas.setSprite(slots[i], sharing[i]);
    }
    optionsButton = makeButton(take(images, next), 2, canvas.param(55), canvas.param(56));
    canvas.setSprite(kOptionsButtonSlot, optionsButton.get());
    instructionsButton = makeButton(take(images, next), 2, canvas.param(57), canvas.param(58));
    canvas.setSprite(kInstructionsButtonSlot, instructionsButton.get());
    menuButton = makeButton(take(images, next), 2, canvas.param(59), canvas.param(60));
    canvas.setSprite(kMenuButtonSlot, menuButton.get());
    // These three serve on every screen; a new button would stay hidden.
    for (ButtonSprite* button : {optionsButton.get(), instructionsButton.get(), menuButton.get()})
        button->setState(ButtonSprite::kNormal);
}

// The help, the menu and its buttons, the web link, the high scores and the options,
// which walk the data file's numbers in turn.
void PlayScreen::buildPanels(ImageArray* images, int& next, Image* popupDigits) {
    int layout = 62;
    instructions = lang::make<InstructDialog>(images, &next, canvas.param(61), &canvas.gameParams, &layout);
    instructions->setLocation(canvas.param(layout), canvas.param(layout + 1));
    layout += 2;
    instructions->setVisible(false);
    canvas.setSprite(kInstructionsSlot, instructions.get());
    menuPicture = Sprite::placed(take(images, next), canvas.param(layout), canvas.param(layout + 1));
    layout += 2;
    menuPicture->setVisible(false);
    canvas.setSprite(kMenuSlot, menuPicture.get());
    quitButton = makeButton(take(images, next), 2, canvas.param(layout), canvas.param(layout + 1));
    layout += 2;
    canvas.setSprite(kQuitSlot, quitButton.get());
    returnButton = makeButton(take(images, next), 2, canvas.param(layout), canvas.param(layout + 1));
    layout += 2;
    canvas.setSprite(kReturnSlot, returnButton.get());
    endGameButton = makeButton(take(images, next), 2, canvas.param(45), canvas.param(46));
    canvas.setSprite(kEndGameSlot, endGameButton.get());
    webLinkButton = makeButton(take(images, next), 2, canvas.param(layout), canvas.param(layout + 1));
    layout += 2;
    canvas.setSprite(kWebLinkSlot, webLinkButton.get());
    webLinkButton->setState(webLinkEnabled() ? ButtonSprite::kNormal : ButtonSprite::kDisabled);

    auto logo = Sprite::placed(take(images, next), 0, 0);
    auto clearButton = makeButton(take(images, next), 2, 0, 0);
    highScores = lang::make<HighScoreSprite>(canvas.user(), canvas.param(layout + 2), canvas.param(layout + 3),
                                             &canvas.texts, &canvas);
    highScores->setLocation(canvas.param(layout), canvas.param(layout + 1));
    layout += 4;
    highScores->setLogo(logo.get());
    highScores->setClearButton(clearButton.get());
    highScores->setPicture(Sprite::placed(namedImage("+scores-panel.png").get(), 0, 0).get());
    auto entryScore = makeNumber(popupDigits, 0, 0);
    entryScore->align = NumberSprite::kAlignCenter;
    highScores->setScoreSprite(entryScore.get());
    highScores->setVisible(false);
    canvas.setSprite(kHighScoresSlot, highScores.get());
    layout += 2;  // two entries the game does not use

    options = lang::make<OptionsSprite>(canvas.user(), images, &next, &canvas.gameParams, &layout, canvas.getParent());
    // The data file gives the options panel no place: it is centred on the canvas.
    options->setLocation((canvas.size().width - options->getWidth()) / 2,
                         (canvas.size().height - options->getHeight()) / 2);
    options->setVisible(false);
    canvas.setSprite(kOptionsSlot, options.get());
}

void PlayScreen::buildBoardPanel() {
    boardPanel = lang::make<FancyContainer>(canvas.param(23), canvas.param(24));
    boardPanel->setLocation(canvas.param(21), canvas.param(22));
    boardPanel->setBackground(Color(kBoardColour));
    for (auto& ball : view.ballSprites)
        if (ball) boardPanel->add(ball.get());
    boardPanel->add(selectionMarker.get());
    for (auto& marker : hintMarkers) boardPanel->add(marker.get());
    for (auto& ball : view.flyingBalls) boardPanel->add(ball.get());
    boardPanel->add(levelEndBanner.get());
    boardPanel->add(gameOverBanner.get());
    boardPanel->add(noMoveBanner.get());
    // Not in the data file's list, whose order the pictures are taken in: without the
    // picture the keyboard still plays, only its place is not drawn.
    cursorSprite = Sprite::placed(namedImage("+cursor.png").get(), 0, 0);
    cursorSprite->setVisible(false);
    boardPanel->add(cursorSprite.get());
    canvas.setSprite(kBoardSlot, boardPanel.get());
}

// The pictures over the play area that the data file does not list.
void PlayScreen::buildOverlays() {
    demoCaption = Sprite::placed(namedImage("+demo-caption.png").get(), 0, 0);
    demoCaption->setLocation(canvas.param(21) + (canvas.param(23) - demoCaption->getWidth()) / 2,
                             canvas.param(22) + canvas.param(24) - kDemoCaptionBottom - demoCaption->getHeight());
    demoCaption->setVisible(false);
    canvas.setSprite(kDemoCaptionSlot, demoCaption.get());
    // Lies over the pause picture, which it belongs to: the panels' keys are not "any key".
    pressKeySprite = Sprite::placed(namedImage("+pause-keys.png").get(), canvas.param(51), canvas.param(52));
    pressKeySprite->setVisible(false);
    canvas.setSprite(kPressKeySlot, pressKeySprite.get());
    soundSwitch = makeButton(namedImage("+sound-switch.png").get(), 4, 0, 0);
    soundSwitch->setLocation(canvas.size().width - kSoundSwitchRight - soundSwitch->getWidth(), kSoundSwitchTop);
    canvas.setSprite(kSoundSwitchSlot, soundSwitch.get());
    showSoundState();
    confirm = lang::make<ConfirmPanel>(canvas.size().width, canvas.size().height, namedImage("+confirm-veil.png").get(),
                                       namedImage("+confirm.png").get(), namedImage("+confirm-yes.png").get(),
                                       namedImage("+confirm-no.png").get());
    canvas.setSprite(kConfirmSlot, confirm.get());
}

lang::String PlayScreen::webAddress() {
    User* store = canvas.user();
    return store ? store->getString("VISITURL", SPRONGLE_WEB_URL) : lang::String(SPRONGLE_WEB_URL);
}

bool PlayScreen::webLinkEnabled() {
    User* store = canvas.user();
    bool shown = !store || store->getInt("SHOWLINK", 1) == 1;
    return shown && platform::Url::isWebAddress(SPRONGLE_WEB_URL);
}

void PlayScreen::showSoundState() {
    const int first = canvas.soundEnabled ? 0 : kSoundOffFrames;
    soundSwitch->stateFrames[1] = first;
    soundSwitch->stateFrames[2] = first + 1;
    soundSwitch->setState(soundSwitch->getState() == ButtonSprite::kHighlighted ? ButtonSprite::kHighlighted
                                                                                : ButtonSprite::kNormal);
}

void PlayScreen::showBoard(bool on) {
    boardPanel->setVisible(on);
    // The background need not be drawn under the board.
    Rectangle panel = boardPanel->getBounds();
    background->setExcludeRect(on ? &panel : nullptr);
}

bool PlayScreen::panelShown(Sprite* panel) { return panel && panel->isVisible(); }

std::vector<PlayScreen::StateButton> PlayScreen::buttonsOf(int state, bool demo) {
    if (state == kMenu)
        return {{returnButton.get(), Press::kReturn},
                {endGameButton.get(), Press::kEndGame},
                {quitButton.get(), Press::kQuit}};
    if (!demo && GameFlow::isRunning(state)) {
        std::vector<StateButton> buttons = {{pauseButton.get(), Press::kPause},
                                            {optionsButton.get(), Press::kOptions},
                                            {instructionsButton.get(), Press::kInstructions},
                                            {menuButton.get(), Press::kMenu}};
        // The automatic move only while the board waits for one.
        if (state == kWaiting) buttons.insert(buttons.begin() + 1, {autoMoveButton.get(), Press::kAutoMove});
        return buttons;
    }
    if (!demo && state == kPaused)
        return {{resumeButton.get(), Press::kResume},
                {optionsButton.get(), Press::kOptions},
                {instructionsButton.get(), Press::kInstructions},
                {menuButton.get(), Press::kMenu}};
    if (demo || state == kTitle)
        return {{newGameButton.get(), Press::kNewGame},
                {optionsButton.get(), Press::kOptions},
                {instructionsButton.get(), Press::kInstructions},
                {menuButton.get(), Press::kMenu}};
    return {};
}
