#include "game/PlayScreen.h"

#include <cstdint>

#include "audio/AudioClip.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "engine/Sprite.h"
#include "engine/GameCanvas.h"
#include "game/BoardView.h"
#include "game/SaveRecord.h"
#include "game/SprongySprite.h"
#include "graphics/Color.h"
#include "graphics/Dimension.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "graphics/Rectangle.h"
#include "platform/Url.h"
#include "resources/PlayLayout.h"
#include "runtime/IntArray.h"
#include "runtime/ObjectArray.h"
#include "runtime/StringArray.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "store/Setting.h"
#include "store/User.h"

// The maker's web page, opened by the web-link button when the settings name no other.
// Set at build time; without one the button stays inactive.
#ifndef SPRONGLE_WEB_URL
#define SPRONGLE_WEB_URL ""
#endif

using enum PlayState::State;
using enum PlayLayout::Entry;
using enum PlayLayout::ImageSlot;
using enum PlayLayout::MenuImage;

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
// Below the panels that can lie over it.
constexpr int kContinueSlot = 21;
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

// The string table's question before the high scores are cleared, and its title.
constexpr int kClearQuestionString = 101;
constexpr int kClearTitleString = 102;
constexpr int kAnswerKeysString = 104;

// Markers sit this far up and left of the ball they mark.
constexpr int kMarkerDx = -5;
constexpr int kMarkerDy = -4;
// The floating popup's frames: it fades and rises over the last 40 of them.
constexpr int kPopupFrames = 50;
constexpr int kPopupFades = 40;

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

lang::Ref<AnimateSprite> makeAnimate(Image* image, int rows, PlayLayout::Place at, bool visible) {
    auto sprite = lang::make<AnimateSprite>(image, 1, rows);
    sprite->setLocation(at.x, at.y);
    sprite->setVisible(visible);
    return sprite;
}

lang::Ref<Sprite> placedAt(Image* image, PlayLayout::Place at) { return Sprite::placed(image, at.x, at.y); }

// Pictures the data file does not list, asked for by name: without one the game plays
// on, only that picture is not drawn.
lang::Ref<Image> namedImage(const char* name) { return lang::make<Image>(lang::String(name)); }

lang::Ref<ButtonSprite> makeButton(Image* image, int rows, PlayLayout::Place at) {
    auto button = lang::make<ButtonSprite>(image, 1, rows);
    button->setLocation(at.x, at.y);
    return button;
}

lang::Ref<NumberSprite> makeNumber(Image* digits, PlayLayout::Place at) {
    auto number = lang::make<NumberSprite>();
    number->setImage(digits);
    number->setLocation(at.x, at.y);
    return number;
}

}  // namespace

PlayScreen::PlayScreen(BoardView& boardView, const PlayLayout& playLayout) : view(boardView), layout(playLayout) {}

PlayScreen::~PlayScreen() = default;

// Each part of the screen takes its own pictures from the data file's list.
void PlayScreen::build(const BuildTarget& into, ImageArray* images, lang::ObjectArray* clips) {
    store = into.store;
    buildPlayArea(into, images);
    view.makeBalls(images->get(kBallsImage));
    buildDisplays(into, images);
    buildButtons(into, images);
    buildPanels(into, images);
    buildBoardPanel(into.canvas);
    buildOverlays(into.canvas);
    for (int music : {PlayLayout::kFirstMusic, PlayLayout::kLaterMusic}) {
        auto* clip = static_cast<AudioClip*>(clips->get(music));
        if (!clip) continue;
        options->addMusicClip(clip);
    }
}

// The corner and the background, the banners, the time bar and the markers.
void PlayScreen::buildPlayArea(const BuildTarget& into, ImageArray* images) {
    GameCanvas& canvas = into.canvas;
    Image* corner = images->get(kCornerImage);
    canvas.setSprite(kCornerSlot,
                     Sprite::placed(corner, canvas.size().width - (corner ? corner->getWidth() : 0), 0).get());
    background = Sprite::placed(images->get(kBackgroundImage), 0, 0);
    canvas.setSprite(kBackgroundSlot, background.get());
    gameOverBanner = makeAnimate(images->get(kGameOverImage), 1, layout.place(kGameOverBanner), false);
    levelEndBanner = makeAnimate(images->get(kLevelEndImage), 1, layout.place(kLevelEndBanner), false);
    popupBubble = makeAnimate(images->get(kPopupBubbleImage), 1, layout.place(kPopupBubble), false);
    canvas.setSprite(kPopupBubbleSlot, popupBubble.get());
    noMoveBanner = makeAnimate(images->get(kNoMoveImage), 1, layout.place(kNoMoveBanner), false);
    timeBarSprite = makeAnimate(images->get(kTimeBarImage), 1, timeBarPlace(), true);
    canvas.setSprite(kTimeBarSlot, timeBarSprite.get());
    timeUpBanner = makeAnimate(images->get(kTimeUpImage), 2, layout.place(kTimeUpBanner), false);
    timeUpBanner->setFramePeriod(kTimeUpPeriod, 0);
    canvas.setSprite(kTimeUpSlot, timeUpBanner.get());
    // The time bar places its end cap as it grows and shrinks.
    timeCap = makeAnimate(images->get(kTimeCapImage), 4, {}, true);
    timeCap->setFramePeriod(kDecorationPeriod, 0);
    timeCap->setAnimation(1, true);
    canvas.setSprite(kTimeCapSlot, timeCap.get());
    selectionMarker = makeAnimate(images->get(kMarkerImage), 6, {}, false);
    selectionMarker->setFramePeriod(kDecorationPeriod, 0);
    selectionMarker->setAnimation(1, true);
    for (auto& marker : hintMarkers) marker = lang::adopt(selectionMarker->clone());
}

// The numbers, the automatic-move button, the popup's number and the pause picture.
void PlayScreen::buildDisplays(const BuildTarget& into, ImageArray* images) {
    GameCanvas& canvas = into.canvas;
    // The displays share one x: their right edge, so that the numbers line up.
    Image* digits = images->get(kDigitsImage);
    const int right = layout.value(kDisplaysRight);
    scoreDisplay = makeNumber(digits, {right, layout.value(kScoreY)});
    canvas.setSprite(kScoreSlot, scoreDisplay.get());
    levelDisplay = makeNumber(digits, {right, layout.value(kLevelY)});
    canvas.setSprite(kLevelSlot, levelDisplay.get());
    timeDisplay = makeNumber(digits, layout.place(kTimeDisplay));
    timeDisplay->setVisible(false);
    canvas.setSprite(kTimeSlot, timeDisplay.get());
    ballsDisplay = makeNumber(digits, {right, layout.value(kBallsY)});
    canvas.setSprite(kBallsSlot, ballsDisplay.get());
    movesDisplay = makeNumber(digits, {right, layout.value(kMovesY)});
    canvas.setSprite(kMovesSlot, movesDisplay.get());
    for (NumberSprite* display : {scoreDisplay.get(), levelDisplay.get(), ballsDisplay.get(), movesDisplay.get()})
        display->align = NumberSprite::kAlignRight;

    autoMoveButton = makeButton(images->get(kAutoMoveImage), 2, layout.place(kAutoMoveButton));
    canvas.setSprite(kAutoMoveSlot, autoMoveButton.get());
    popupNumber = makeNumber(images->get(kPopupDigitsImage), layout.place(kPopupNumber));
    popupNumber->setVisible(false);
    canvas.setSprite(kPopupNumberSlot, popupNumber.get());
    pausePicture = placedAt(images->get(kPauseImage), layout.place(kPausePicture));
    pausePicture->setVisible(false);
    canvas.setSprite(kPauseSlot, pausePicture.get());
}

void PlayScreen::buildButtons(const BuildTarget& into, ImageArray* images) {
    GameCanvas& canvas = into.canvas;
    // New game, pause and resume share one strip and one spot, two frames each.
    Image* gameButtons = images->get(kGameButtonsImage);
    ButtonSprite* sharing[3];
    lang::Ref<ButtonSprite>* holders[3] = {&newGameButton, &pauseButton, &resumeButton};
    const int slots[3] = {kNewGameSlot, kPauseButtonSlot, kResumeSlot};
    for (int i = 0; i < 3; ++i) {
        *holders[i] = makeButton(gameButtons, 6, layout.place(kGameButtons));
        sharing[i] = holders[i]->get();
        sharing[i]->stateFrames[1] = 2 * i;
        sharing[i]->stateFrames[2] = 2 * i + 1;
        canvas.setSprite(slots[i], sharing[i]);
    }
    optionsButton = makeButton(images->get(kOptionsButtonImage), 2, layout.place(kOptionsButton));
    canvas.setSprite(kOptionsButtonSlot, optionsButton.get());
    instructionsButton = makeButton(images->get(kInstructionsButtonImage), 2, layout.place(kInstructionsButton));
    canvas.setSprite(kInstructionsButtonSlot, instructionsButton.get());
    menuButton = makeButton(images->get(kMenuButtonImage), 2, layout.place(kMenuButton));
    canvas.setSprite(kMenuButtonSlot, menuButton.get());
    buildContinueButton(canvas);
}

// Where the automatic move's button stands in a game: the title has none there.
void PlayScreen::buildContinueButton(GameCanvas& canvas) {
    lang::Ref<Image> picture = namedImage("+button-continue.png");
    if (!picture->isLoaded()) return;
    continueButton = makeButton(picture.get(), 2, layout.place(kAutoMoveButton));
    canvas.setSprite(kContinueSlot, continueButton.get());
}

// The help, the menu and its buttons, the web link, the high scores and the options.
// The help and the options panels read their own pictures and entries, each handed
// its first of both.
void PlayScreen::buildPanels(const BuildTarget& into, ImageArray* images) {
    GameCanvas& canvas = into.canvas;
    int pageImage = kFirstPageImage;
    int pageEntry = layout.pageButton(PlayLayout::kPageClose);
    instructions = lang::make<InstructDialog>(images, &pageImage, layout.pages(), into.params, &pageEntry);
    const PlayLayout::Place instructionsAt = layout.place(layout.instructionsPanel());
    instructions->setLocation(instructionsAt.x, instructionsAt.y);
    instructions->setVisible(false);
    canvas.setSprite(kInstructionsSlot, instructions.get());
    menuPicture = placedAt(images->get(layout.menuImage(kMenuPictureImage)), layout.place(layout.menuPicture()));
    menuPicture->setVisible(false);
    canvas.setSprite(kMenuSlot, menuPicture.get());
    quitButton = makeButton(images->get(layout.menuImage(kQuitImage)), 2, layout.place(layout.quitButton()));
    canvas.setSprite(kQuitSlot, quitButton.get());
    returnButton = makeButton(images->get(layout.menuImage(kReturnImage)), 2, layout.place(layout.returnButton()));
    canvas.setSprite(kReturnSlot, returnButton.get());
    endGameButton = makeButton(images->get(layout.menuImage(kEndGameImage)), 2, layout.place(kEndGameButton));
    canvas.setSprite(kEndGameSlot, endGameButton.get());
    webLinkButton =
        makeButton(images->get(layout.menuImage(kWebLinkImage)), 2, layout.place(layout.webLinkButton()));
    canvas.setSprite(kWebLinkSlot, webLinkButton.get());
    webLinkButton->setState(webLinkEnabled() ? ButtonSprite::kNormal : ButtonSprite::kDisabled);

    auto logo = Sprite::placed(images->get(layout.menuImage(kScoresLogoImage)), 0, 0);
    auto clearButton = makeButton(images->get(layout.menuImage(kClearScoresImage)), 2, {});
    const PlayLayout::Size scoresSize = layout.size(layout.highScoresSize());
    highScores =
        lang::make<HighScoreSprite>(store, scoresSize.width, scoresSize.height, into.texts, &canvas);
    const PlayLayout::Place scoresAt = layout.place(layout.highScoresPanel());
    highScores->setLocation(scoresAt.x, scoresAt.y);
    highScores->setLogo(logo.get());
    highScores->setClearButton(clearButton.get());
    // The help's close picture: the same control on every panel.
    highScores->setCloseButton(makeButton(namedImage("+help-close.png").get(), 2, {}).get());
    highScores->setPicture(Sprite::placed(namedImage("+scores-panel.png").get(), 0, 0).get());
    // The score being entered is drawn in the popup's digits.
    auto entryScore = makeNumber(images->get(kPopupDigitsImage), {});
    entryScore->align = NumberSprite::kAlignCenter;
    highScores->setScoreSprite(entryScore.get());
    highScores->setVisible(false);
    canvas.setSprite(kHighScoresSlot, highScores.get());

    int optionsImage = layout.optionsImage(PlayLayout::kOptionsPictureImage);
    int optionsEntry = layout.optionsPanel();
    options = lang::make<OptionsSprite>(store, images, &optionsImage, into.params, &optionsEntry,
                                        canvas.getParent());
    // The data file gives the options panel no place: it is centred on the canvas.
    options->setLocation((canvas.size().width - options->getWidth()) / 2,
                         (canvas.size().height - options->getHeight()) / 2);
    options->setVisible(false);
    canvas.setSprite(kOptionsSlot, options.get());
}

void PlayScreen::buildBoardPanel(GameCanvas& canvas) {
    const PlayLayout::Size size = layout.size(kBoardPanelSize);
    boardPanel = lang::make<FancyContainer>(size.width, size.height);
    const PlayLayout::Place at = boardPlace();
    boardPanel->setLocation(at.x, at.y);
    boardPanel->setBackground(Color(kBoardColour));
    for (auto& ball : view.restingBalls())
        if (ball) boardPanel->add(ball.get());
    boardPanel->add(selectionMarker.get());
    for (auto& marker : hintMarkers) boardPanel->add(marker.get());
    for (auto& ball : view.flyingBalls()) boardPanel->add(ball.get());
    boardPanel->add(levelEndBanner.get());
    boardPanel->add(gameOverBanner.get());
    boardPanel->add(noMoveBanner.get());
    // Not in the data file's list: without the picture the keyboard still plays, only
    // its place is not drawn.
    cursorSprite = Sprite::placed(namedImage("+cursor.png").get(), 0, 0);
    cursorSprite->setVisible(false);
    boardPanel->add(cursorSprite.get());
    canvas.setSprite(kBoardSlot, boardPanel.get());
}

// The pictures over the play area that the data file does not list.
void PlayScreen::buildOverlays(GameCanvas& canvas) {
    demoCaption = Sprite::placed(namedImage("+demo-caption.png").get(), 0, 0);
    const PlayLayout::Place board = boardPlace();
    const PlayLayout::Size boardSize = layout.size(kBoardPanelSize);
    demoCaption->setLocation(board.x + (boardSize.width - demoCaption->getWidth()) / 2,
                             board.y + boardSize.height - kDemoCaptionBottom - demoCaption->getHeight());
    demoCaption->setVisible(false);
    canvas.setSprite(kDemoCaptionSlot, demoCaption.get());
    // Lies over the pause picture, which it belongs to: the panels' keys are not "any key".
    pressKeySprite = placedAt(namedImage("+pause-keys.png").get(), layout.place(kPausePicture));
    pressKeySprite->setVisible(false);
    canvas.setSprite(kPressKeySlot, pressKeySprite.get());
    soundSwitch = makeButton(namedImage("+sound-switch.png").get(), 4, {});
    soundSwitch->setLocation(canvas.size().width - kSoundSwitchRight - soundSwitch->getWidth(), kSoundSwitchTop);
    canvas.setSprite(kSoundSwitchSlot, soundSwitch.get());
    confirm = lang::make<ConfirmPanel>(canvas.size().width, canvas.size().height, namedImage("+confirm-veil.png").get(),
                                       namedImage("+confirm.png").get(), namedImage("+confirm-yes.png").get(),
                                       namedImage("+confirm-no.png").get());
    canvas.setSprite(kConfirmSlot, confirm.get());
}

PlayLayout::Place PlayScreen::boardPlace() const { return layout.place(kBoardPanel); }

PlayLayout::Place PlayScreen::timeBarPlace() const { return layout.place(kTimeBar); }

lang::String PlayScreen::webAddress() {
    return store ? store->getString(settings::kVisitUrl, SPRONGLE_WEB_URL) : lang::String(SPRONGLE_WEB_URL);
}

bool PlayScreen::webLinkEnabled() {
    bool shown = !store || store->get(settings::kShowLink) == 1;
    return shown && platform::Url::isWebAddress(SPRONGLE_WEB_URL);
}

void PlayScreen::showSoundState(bool soundOn) {
    if (drawnSound == static_cast<int>(soundOn)) return;
    drawnSound = soundOn;
    const int first = soundOn ? 0 : kSoundOffFrames;
    soundSwitch->stateFrames[1] = first;
    soundSwitch->stateFrames[2] = first + 1;
    soundSwitch->setState(soundSwitch->getState() == ButtonSprite::kHighlighted ? ButtonSprite::kHighlighted
                                                                                : ButtonSprite::kNormal);
}

void PlayScreen::showBoard(bool on) {
    if (boardPanel->isVisible() == on) return;
    boardPanel->setVisible(on);
    // The background need not be drawn under the board.
    Rectangle panel = boardPanel->getBounds();
    background->setExcludeRect(on ? &panel : nullptr);
}

bool PlayScreen::panelShown(Sprite* panel) { return panel && panel->isVisible(); }

std::vector<PlayScreen::TableButton> PlayScreen::tableButtons() {
    using Button = PlayState::Button;
    std::vector<TableButton> table = {{newGameButton.get(), Button::kNewGame, Press::kNewGame},
            {pauseButton.get(), Button::kPause, Press::kPause},
            {resumeButton.get(), Button::kResume, Press::kResume},
            {autoMoveButton.get(), Button::kAutoMove, Press::kAutoMove},
            {optionsButton.get(), Button::kOptions, Press::kOptions},
            {instructionsButton.get(), Button::kHelp, Press::kInstructions},
            {menuButton.get(), Button::kMenu, Press::kMenu},
            {returnButton.get(), Button::kReturn, Press::kReturn},
            {endGameButton.get(), Button::kEndGame, Press::kEndGame},
            {quitButton.get(), Button::kQuit, Press::kQuit}};
    // A data file without the offer's picture has no such button; second in the Tab ring.
    if (continueButton) table.insert(table.begin() + 1, {continueButton.get(), Button::kContinue, Press::kContinue});
    return table;
}

std::vector<PlayScreen::StateButton> PlayScreen::buttonsOf(const PlayState& play) {
    std::vector<StateButton> buttons;
    for (const TableButton& entry : tableButtons())
        if (play.enabled(entry.button)) buttons.push_back({entry.sprite, entry.press});
    return buttons;
}

std::vector<ButtonSprite*> PlayScreen::allButtons() {
    std::vector<ButtonSprite*> buttons = {soundSwitch.get(),   autoMoveButton.get(), newGameButton.get(),
                                          pauseButton.get(),   resumeButton.get(),   instructionsButton.get(),
                                          optionsButton.get(), menuButton.get(),     webLinkButton.get(),
                                          quitButton.get(),    returnButton.get(),   endGameButton.get()};
    if (continueButton) buttons.push_back(continueButton.get());
    return buttons;
}

void PlayScreen::show(const PlayState& play, PlayState::Cell cursor, bool soundOn) {
    showNumbers(play);
    showClock(play);
    showMarkers(play, cursor);
    showPanels(play);
    showButtons(play);
    showSoundState(soundOn);
}

namespace {

// A display that was never given a number shows nothing.
void showValue(NumberSprite* display, int value, bool filled) {
    if (filled && (display->getLayoutUnits() == 0 || display->getValue() != value)) display->setValue(value);
}

void showSprite(Sprite* sprite, bool on) {
    if (sprite->isVisible() != on) sprite->setVisible(on);
}

// A button that works now is available, keeping the highlight of the pointer or the focus;
// one that keeps its place but does nothing now is greyed out; the others are hidden.
void showButton(ButtonSprite* button, bool shown, bool works) {
    if (works) {
        if (button->getState() == ButtonSprite::kDisabled) button->setState(ButtonSprite::kNormal);
    } else if (shown) {
        button->setGreyed();
    } else if (button->getState() != ButtonSprite::kDisabled || button->isGreyed()) {
        button->setState(ButtonSprite::kDisabled);
    }
}

}  // namespace

// The side panel: score, level, balls to clear and possible moves.
void PlayScreen::showNumbers(const PlayState& play) {
    const bool filled = play.sidePanelFilled();
    showValue(scoreDisplay.get(), play.shownScore(), filled);
    showValue(levelDisplay.get(), play.level(), filled);
    showValue(timeDisplay.get(), play.timeLimit(), filled);
    showValue(ballsDisplay.get(), play.ballsToClear(), filled);
    showValue(movesDisplay.get(), play.moves(), filled);
    for (NumberSprite* display : {scoreDisplay.get(), levelDisplay.get(), ballsDisplay.get()})
        showSprite(display, filled);
    showSprite(movesDisplay.get(), filled && play.movesShown());
}

// The time bar and its end cap: one time unit is two pixels of bar.
void PlayScreen::showClock(const PlayState& play) {
    showSprite(timeBarSprite.get(), play.clockShown());
    showSprite(timeCap.get(), play.clockShown());
    if (drawnTimeBar == play.timeBar()) return;
    drawnTimeBar = play.timeBar();
    const PlayLayout::Place bar = timeBarPlace();
    const PlayLayout::Place offset = layout.place(PlayLayout::kTimeBarOffset);
    const PlayLayout::Place capOffset = layout.place(PlayLayout::kTimeCapOffset);
    int length = offset.x + bar.x + 2 * drawnTimeBar;
    Rectangle clip(0, 0, length, 480);
    timeBarSprite->setClipRect(&clip);
    timeCap->setLocation(capOffset.x + length, capOffset.y + offset.y + bar.y);
}

// A marker is put at its ball when it starts marking it, and stays there while the ball
// shakes under it.
void PlayScreen::placeMarker(AnimateSprite* marker, PlayState::Cell cell) {
    SprongySprite* ball = view.ballSprite(cell.h, cell.c);
    marker->setLocation(ball->getX() + kMarkerDx, ball->getY() + kMarkerDy);
}

void PlayScreen::showMarkers(const PlayState& play, PlayState::Cell cursor) {
    const PlayState::Cell selection = play.selection();
    if (selection != ringCell && !selection.none()) placeMarker(selectionMarker.get(), selection);
    ringCell = selection;
    showSprite(selectionMarker.get(), !selection.none());

    const bool hintMoved = play.hint(0) != hintCells[0] || play.hint(1) != hintCells[1];
    for (int i = 0; i < 2; ++i) {
        if (hintMoved && play.hintShown()) placeMarker(hintMarkers[i].get(), play.hint(i));
        hintCells[i] = play.hint(i);
        showSprite(hintMarkers[i].get(), play.hintShown());
    }

    if (cursorSprite) {
        if (!cursor.none()) {
            int x, y;
            view.cellPosition(cursor.h, cursor.c, x, y);
            x += kMarkerDx;
            y += kMarkerDy;
            if (cursorSprite->getX() != x || cursorSprite->getY() != y) cursorSprite->setLocation(x, y);
        }
        showSprite(cursorSprite.get(), !cursor.none());
    }
}

// The board, the banners and captions over it, and the panels.
void PlayScreen::showPanels(const PlayState& play) {
    using Banner = PlayState::Banner;
    using Panel = PlayState::Panel;
    showBoard(play.boardShown());
    showSprite(pausePicture.get(), play.paused());
    showSprite(levelEndBanner.get(), play.bannerShown(Banner::kLevelEnd));
    showSprite(gameOverBanner.get(), play.bannerShown(Banner::kGameOver));
    showSprite(noMoveBanner.get(), play.bannerShown(Banner::kNoMove));
    if (play.bannerShown(Banner::kTimeUp) && !timeUpBanner->isVisible()) {
        timeUpBanner->setFrame(0);
        timeUpBanner->setAnimation(1, true);
    }
    showSprite(timeUpBanner.get(), play.bannerShown(Banner::kTimeUp));
    showSprite(demoCaption.get(), play.demoCaptionShown());
    showSprite(pressKeySprite.get(), play.pressKeyShown());

    showSprite(highScores.get(), play.panelShown(Panel::kScores));
    showSprite(instructions.get(), play.panelShown(Panel::kHelp));
    showSprite(options.get(), play.panelShown(Panel::kOptions));
    showSprite(menuPicture.get(), play.panelShown(Panel::kMenu));
    if (play.panelShown(Panel::kConfirm) && !confirm->isAsking())
        confirm->ask(lang::String::loadResourceString(kClearTitleString),
                     lang::String::loadResourceString(kClearQuestionString),
                     lang::String::loadResourceString(kAnswerKeysString));
    else if (!play.panelShown(Panel::kConfirm))
        showSprite(confirm.get(), false);
}

void PlayScreen::showButtons(const PlayState& play) {
    for (const TableButton& entry : tableButtons())
        showButton(entry.sprite, play.shown(entry.button), play.enabled(entry.button));
    closeUpMenu(play.shown(PlayState::Button::kEndGame));
}

// Without its middle button (no game to end) the menu's other two close up round the
// middle, each a quarter of their distance nearer the other.
void PlayScreen::closeUpMenu(bool endGameShown) {
    const PlayLayout::Place top = layout.place(layout.returnButton()), bottom = layout.place(layout.quitButton());
    const int shift = endGameShown ? 0 : (bottom.y - top.y) / 4;
    if (returnButton->getY() != top.y + shift) returnButton->setLocation(top.x, top.y + shift);
    if (quitButton->getY() != bottom.y - shift) quitButton->setLocation(bottom.x, bottom.y - shift);
}

void PlayScreen::stepPopup() {
    if (popupCountdown <= 0) return;
    popupCountdown -= 1;
    if (popupCountdown == kPopupFades) {
        popupNumber->fadeTo(0, 30);
        popupNumber->moveTo(popupNumber->getX(), popupNumber->getY() - 30, 30);
    }
    if (popupCountdown == 0) hidePopup();
}

void PlayScreen::showPopup(int points, int x, int y, bool floating) {
    popupNumber->setValue(points);
    popupNumber->setColorFactors(128, 128, 128, 128);
    popupNumber->setLocation(x + popupBubble->getWidth() / 2, y + popupBubble->getHeight());
    if (floating) {
        popupCountdown = kPopupFrames;
        popupNumber->setVisible(true);
    } else {
        popupCountdown = 0;
        popupBubble->setColorFactors(128, 128, 128, 128);
        popupBubble->setLocation(x, y);
        popupBubble->setVisible(true);
        popupNumber->setVisible(true);
    }
}

void PlayScreen::popup(int points, int x, int y) { showPopup(points, x, y, true); }

// The level bonus stays in its bubble until the next level starts.
void PlayScreen::popupLevelBonus(int points) {
    const PlayLayout::Place at = layout.place(kPopupNumber);
    showPopup(points, at.x, at.y, false);
}

void PlayScreen::hidePopup() {
    popupBubble->setVisible(false);
    popupNumber->setVisible(false);
}

int PlayScreen::popupsShown() const { return popupNumber && popupNumber->isVisible() ? 1 : 0; }

void PlayScreen::writePopups(SaveRecord& out) const {
    out.putInt(popupCountdown);
    out.putInt(popupNumber->getValue());
    out.putMotion(popupNumber->motion());
    out.putMotion(popupBubble->motion());
}

bool PlayScreen::readPopups(SaveRecord& in, bool take) {
    const int countdown = in.getInt(0, kPopupFrames);
    const int value = in.getInt(-(1 << 30), 1 << 30);
    const AnimateSprite::Motion number = in.getMotion(), bubble = in.getMotion();
    if (!in.ok()) return false;
    if (!take) return true;
    popupCountdown = countdown;
    popupNumber->setValue(value);
    popupNumber->setMotion(number);
    popupBubble->setMotion(bubble);
    return true;
}
