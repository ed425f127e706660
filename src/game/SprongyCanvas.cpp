#include "game/SprongyCanvas.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "engine/Sprite.h"
#include "game/Board.h"
#include "game/GameRules.h"
#include "game/KeyCursor.h"
#include "game/SprongySprite.h"
#include "graphics/Color.h"
#include "graphics/Dimension.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "graphics/Point.h"
#include "graphics/Rectangle.h"
#include "platform/Clock.h"
#include "platform/GameController.h"
#include "platform/Url.h"
#include "resources/DataFile.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"
#include "screens/ConfirmPanel.h"
#include "screens/HighScoreSprite.h"
#include "screens/InstructDialog.h"
#include "screens/OptionsSprite.h"
#include "store/User.h"
#include "window/Cursor.h"
#include "window/Event.h"

// The maker's web page, opened by the web-link button when the settings name no other.
// Set at build time; without one the button stays inactive.
#ifndef SPRONGLE_WEB_URL
#define SPRONGLE_WEB_URL ""
#endif

namespace {

// Slots of the sprite list.
constexpr int kSpriteCount = 45;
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

// Sounds, by their place in the data file's list.
constexpr int kSoundLines = 0;
constexpr int kSoundFell = 1;
constexpr int kSoundSettled = 4;
constexpr int kSoundWarning = 5;
constexpr int kSoundSelect = 6;
constexpr int kSoundRefused = 7;
constexpr int kSoundCascade = 8;
constexpr int kSoundGameOver = 9;
constexpr int kSoundSwap = 10;
constexpr int kSoundLevelBonus = 13;
constexpr int kSoundTimeUp = 17;
constexpr int kMusicFirst = 18;
constexpr int kMusicLater = 19;

// The string table's question before the high scores are cleared, and its title.
constexpr int kClearQuestionString = 101;
constexpr int kClearTitleString = 102;
// The sound switch's frames: on, on under the pointer, off, off under the pointer.
constexpr int kSoundOffFrames = 2;
// Where the sound switch sits: the top right corner, beside the logo's balls.
constexpr int kSoundSwitchRight = 8;
constexpr int kSoundSwitchTop = 8;
// The demo's caption stands this far above the board's bottom edge.
constexpr int kDemoCaptionBottom = 16;

constexpr int kFlyingBalls = 20;
constexpr int kBlinkingKind = 9;
constexpr int kBlinkFirst = 50;
constexpr int kBlinkLast = 54;
constexpr int kBlinkPeriod = 5;
constexpr int kSwapSteps = 10;
constexpr uint32_t kBoardColour = 0xFF50504C;
// Markers sit this far up and left of the ball they mark.
constexpr int kMarkerDx = -5;
constexpr int kMarkerDy = -4;
// Whole-board fills tried before the game gives up on a board that cannot be filled.
constexpr int kFillAttempts = 1000;
// Frames between animation steps of the looping decorations.
constexpr int kDecorationPeriod = 4;
constexpr int kTimeUpPeriod = 8;

bool isRunning(int state) { return state == SprongyCanvas::kWaiting || state == SprongyCanvas::kCascading; }

lang::Ref<AnimateSprite> makeAnimate(Image* image, int rows, int x, int y, bool visible) {
    auto sprite = lang::make<AnimateSprite>(image, 1, rows);
    sprite->setLocation(x, y);
    sprite->setVisible(visible);
    return sprite;
}

// Pictures the data file does not list, asked for by name: without one the game plays
// on, only that picture is not drawn.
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

// Sprite's contains() answers for the bounds of the last paint; a press must be tested
// against where the sprite is now, also when nothing has been painted yet.
bool isOn(Sprite* sprite, int x, int y) {
    sprite->getBounds();
    return sprite->contains(x, y);
}

void appendField(std::string& json, const char* name, const std::string& value) {
    json += ",\"";
    json += name;
    json += "\":";
    json += value;
}

void appendField(std::string& json, const char* name, int value) { appendField(json, name, std::to_string(value)); }

void appendButton(std::string& json, bool& first, const char* name, ButtonSprite* button) {
    json += first ? "\"" : ",\"";
    first = false;
    json += name;
    json += "\":[";
    json += std::to_string(button->getX()) + "," + std::to_string(button->getY()) + "," +
            std::to_string(button->getWidth()) + "," + std::to_string(button->getHeight()) + "," +
            std::to_string(button->getState()) + "]";
}

}  // namespace

SprongyCanvas::SprongyCanvas() { randomGenerator.setSeed(static_cast<int>(platform::Clock::ticks())); }

SprongyCanvas::SprongyCanvas(int seed) { randomGenerator.setSeed(seed); }

SprongyCanvas::~SprongyCanvas() = default;

bool SprongyCanvas::instanceOf(const char* className) const {
    return isClassName(className, "SprongyCanvas") || GameCanvas::instanceOf(className);
}

bool SprongyCanvas::acceptResources() { return true; }

// ---------------------------------------------------------------------------------------
// Set-up

int SprongyCanvas::param(int index) const { return gameParams.get(index); }

User* SprongyCanvas::user() {
    lang::Object* store = owner.get();
    return store && store->instanceOf("User") ? static_cast<User*>(store) : nullptr;
}

void SprongyCanvas::init(const lang::String& dir, lang::Object* storeOwner, const lang::String& fileName,
                         int unused) {
    lang::Synchronized guard(this, true);
    GameCanvas::init(dir, storeOwner, fileName, unused);
    // Here because the frame initialises the canvas on the window system's own thread.
    platform::GameController::start();
    setSpriteCount(kSpriteCount);
    readResourceList(dir);
    board.reset();
    if (!dataUsable) return;
    const std::string problem = DataFile::unplayable(DataFile::pathOf(dir, dataFileName), imageNames, soundNames,
                                                     gameParams);
    if (!problem.empty()) {
        refuseData(problem);
        return;
    }
    int columns = param(8);
    int halfRows = param(7);
    kindLimit = param(26);
    kindSpan = kindLimit;
    timeLimit = param(6);
    board = std::make_unique<Board>(columns, halfRows, kindLimit);
    keyCursor = std::make_unique<KeyCursor>(columns, halfRows);
}

void SprongyCanvas::destroy() {
    GameCanvas::destroy();
    platform::GameController::stop();
}

void SprongyCanvas::resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) {
    lang::Synchronized guard(this, true);
    if (!board) {
        GameCanvas::resourcesLoaded(images, clips);
        return;
    }
    int next = 0;
    auto nextImage = [&]() { return images->get(next++); };
    int canvasWidth = size().width;

    Image* corner = nextImage();
    setSprite(kCornerSlot, Sprite::placed(corner, canvasWidth - (corner ? corner->getWidth() : 0), 0).get());
    background = Sprite::placed(nextImage(), 0, 0);
    setSprite(kBackgroundSlot, background.get());
    gameOverBanner = makeAnimate(nextImage(), 1, param(11), param(12), false);
    levelEndBanner = makeAnimate(nextImage(), 1, param(13), param(14), false);
    popupBubble = makeAnimate(nextImage(), 1, param(29), param(30), false);
    setSprite(kPopupBubbleSlot, popupBubble.get());
    noMoveBanner = makeAnimate(nextImage(), 1, param(47), param(48), false);
    timeBarSprite = makeAnimate(nextImage(), 1, param(31), param(32), true);
    setSprite(kTimeBarSlot, timeBarSprite.get());
    timeUpBanner = makeAnimate(nextImage(), 2, param(35), param(36), false);
    timeUpBanner->setFramePeriod(kTimeUpPeriod, 0);
    setSprite(kTimeUpSlot, timeUpBanner.get());
    timeCap = makeAnimate(nextImage(), 4, 0, 0, true);
    timeCap->setFramePeriod(kDecorationPeriod, 0);
    timeCap->setAnimation(1, true);
    setSprite(kTimeCapSlot, timeCap.get());
    selectionMarker = makeAnimate(nextImage(), 6, 0, 0, false);
    selectionMarker->setFramePeriod(kDecorationPeriod, 0);
    selectionMarker->setAnimation(1, true);
    for (auto& marker : hintMarkers) marker = lang::adopt(selectionMarker->clone());

    auto prototype = lang::make<SprongySprite>(nextImage(), SprongySprite::kFramesPerKind, 11);
    prototype->setFlightBounds(param(25), param(15), param(16), this);
    prototype->setVisible(false);
    int columns = board->columns();
    int halfRows = board->halfRows();
    ballSprites.assign(static_cast<size_t>(columns) * halfRows, nullptr);
    for (int h = 0; h < halfRows; ++h)
        for (int c = 0; c < columns; ++c)
            if (board->exists(c, h)) ballSprites[h * columns + c] = lang::adopt(prototype->clone());
    flyingBalls.clear();
    for (int i = 0; i < kFlyingBalls; ++i) flyingBalls.push_back(lang::adopt(prototype->clone()));
    flyingIndex = 0;

    // The displays share one x: their right edge, so that the numbers line up.
    Image* digits = nextImage();
    scoreDisplay = makeNumber(digits, param(3), param(4));
    setSprite(kScoreSlot, scoreDisplay.get());
    levelDisplay = makeNumber(digits, param(3), param(5));
    setSprite(kLevelSlot, levelDisplay.get());
    timeDisplay = makeNumber(digits, param(27), param(28));
    timeDisplay->setVisible(false);
    setSprite(kTimeSlot, timeDisplay.get());
    ballsDisplay = makeNumber(digits, param(3), param(49));
    setSprite(kBallsSlot, ballsDisplay.get());
    movesDisplay = makeNumber(digits, param(3), param(50));
    setSprite(kMovesSlot, movesDisplay.get());
    for (NumberSprite* display : {scoreDisplay.get(), levelDisplay.get(), ballsDisplay.get(), movesDisplay.get()})
        display->align = NumberSprite::kAlignRight;

    autoMoveButton = makeButton(nextImage(), 2, param(43), param(44));
    setSprite(kAutoMoveSlot, autoMoveButton.get());
    Image* popupDigits = nextImage();
    popupNumber = makeNumber(popupDigits, param(17), param(18));
    popupNumber->setVisible(false);
    setSprite(kPopupNumberSlot, popupNumber.get());
    pausePicture = Sprite::placed(nextImage(), param(51), param(52));
    pausePicture->setVisible(false);
    setSprite(kPauseSlot, pausePicture.get());

    // New game, pause and resume share one strip and one spot, two frames each.
    Image* gameButtons = nextImage();
    ButtonSprite* sharing[3];
    lang::Ref<ButtonSprite>* holders[3] = {&newGameButton, &pauseButton, &resumeButton};
    const int slots[3] = {kNewGameSlot, kPauseButtonSlot, kResumeSlot};
    for (int i = 0; i < 3; ++i) {
        *holders[i] = makeButton(gameButtons, 6, param(53), param(54));
        sharing[i] = holders[i]->get();
        sharing[i]->stateFrames[1] = 2 * i;
        sharing[i]->stateFrames[2] = 2 * i + 1;
        setSprite(slots[i], sharing[i]);
    }
    optionsButton = makeButton(nextImage(), 2, param(55), param(56));
    setSprite(kOptionsButtonSlot, optionsButton.get());
    instructionsButton = makeButton(nextImage(), 2, param(57), param(58));
    setSprite(kInstructionsButtonSlot, instructionsButton.get());
    menuButton = makeButton(nextImage(), 2, param(59), param(60));
    setSprite(kMenuButtonSlot, menuButton.get());
    // These three serve on every screen; a new button would stay hidden.
    for (ButtonSprite* button : {optionsButton.get(), instructionsButton.get(), menuButton.get()})
        button->setState(ButtonSprite::kNormal);

    int layout = 62;
    instructions = lang::make<InstructDialog>(images, &next, param(61), &gameParams, &layout);
    instructions->setLocation(param(layout), param(layout + 1));
    layout += 2;
    instructions->setVisible(false);
    setSprite(kInstructionsSlot, instructions.get());
    menuPicture = Sprite::placed(nextImage(), param(layout), param(layout + 1));
    layout += 2;
    menuPicture->setVisible(false);
    setSprite(kMenuSlot, menuPicture.get());
    quitButton = makeButton(nextImage(), 2, param(layout), param(layout + 1));
    layout += 2;
    setSprite(kQuitSlot, quitButton.get());
    returnButton = makeButton(nextImage(), 2, param(layout), param(layout + 1));
    layout += 2;
    setSprite(kReturnSlot, returnButton.get());
    endGameButton = makeButton(nextImage(), 2, param(45), param(46));
    setSprite(kEndGameSlot, endGameButton.get());
    webLinkButton = makeButton(nextImage(), 2, param(layout), param(layout + 1));
    layout += 2;
    setSprite(kWebLinkSlot, webLinkButton.get());
    webLinkButton->setState(webLinkEnabled() ? ButtonSprite::kNormal : ButtonSprite::kDisabled);

    auto logo = Sprite::placed(nextImage(), 0, 0);
    auto clearButton = makeButton(nextImage(), 2, 0, 0);
    highScores = lang::make<HighScoreSprite>(user(), param(layout + 2), param(layout + 3), &texts, this);
    highScores->setLocation(param(layout), param(layout + 1));
    layout += 4;
    highScores->setLogo(logo.get());
    highScores->setClearButton(clearButton.get());
    highScores->setPicture(Sprite::placed(namedImage("+scores-panel.png").get(), 0, 0).get());
    auto entryScore = makeNumber(popupDigits, 0, 0);
    entryScore->align = NumberSprite::kAlignCenter;
    highScores->setScoreSprite(entryScore.get());
    highScores->setVisible(false);
    setSprite(kHighScoresSlot, highScores.get());
    layout += 2;  // two entries the game does not use

    options = lang::make<OptionsSprite>(user(), images, &next, &gameParams, &layout, getParent());
    // The data file gives the options panel no place: it is centred on the canvas.
    options->setLocation((canvasWidth - options->getWidth()) / 2, (size().height - options->getHeight()) / 2);
    options->setVisible(false);
    setSprite(kOptionsSlot, options.get());

    boardPanel = lang::make<FancyContainer>(param(23), param(24));
    boardPanel->setLocation(param(21), param(22));
    boardPanel->setBackground(Color(kBoardColour));
    for (auto& ball : ballSprites)
        if (ball) boardPanel->add(ball.get());
    boardPanel->add(selectionMarker.get());
    for (auto& marker : hintMarkers) boardPanel->add(marker.get());
    for (auto& ball : flyingBalls) boardPanel->add(ball.get());
    boardPanel->add(levelEndBanner.get());
    boardPanel->add(gameOverBanner.get());
    boardPanel->add(noMoveBanner.get());
    // Not in the data file's list, whose order the pictures are taken in: without the
    // picture the keyboard still plays, only its place is not drawn.
    cursorSprite = Sprite::placed(namedImage("+cursor.png").get(), 0, 0);
    cursorSprite->setVisible(false);
    boardPanel->add(cursorSprite.get());
    setSprite(kBoardSlot, boardPanel.get());

    demoCaption = Sprite::placed(namedImage("+demo-caption.png").get(), 0, 0);
    demoCaption->setLocation(param(21) + (param(23) - demoCaption->getWidth()) / 2,
                             param(22) + param(24) - kDemoCaptionBottom - demoCaption->getHeight());
    demoCaption->setVisible(false);
    setSprite(kDemoCaptionSlot, demoCaption.get());
    // Lies over the pause picture, which it belongs to: the panels' keys are not "any key".
    pressKeySprite = Sprite::placed(namedImage("+pause-keys.png").get(), param(51), param(52));
    pressKeySprite->setVisible(false);
    setSprite(kPressKeySlot, pressKeySprite.get());
    soundSwitch = makeButton(namedImage("+sound-switch.png").get(), 4, 0, 0);
    soundSwitch->setLocation(canvasWidth - kSoundSwitchRight - soundSwitch->getWidth(), kSoundSwitchTop);
    setSprite(kSoundSwitchSlot, soundSwitch.get());
    showSoundState();
    confirm = lang::make<ConfirmPanel>(canvasWidth, size().height, namedImage("+confirm-veil.png").get(),
                                       namedImage("+confirm.png").get(), namedImage("+confirm-yes.png").get(),
                                       namedImage("+confirm-no.png").get());
    setSprite(kConfirmSlot, confirm.get());

    for (int music : {kMusicFirst, kMusicLater}) {
        auto* clip = static_cast<AudioClip*>(clips->get(music));
        if (!clip) continue;
        options->addMusicClip(clip);
    }
    state = kTitle;
    User* store = user();
    easy = store && store->getInt("EASY", 0) == 1;
    int musicVolume = store ? SoundSystem::storedVolume(store->getInt("VOLUMEMUSIC", 255)) : 255;
    for (int music : {kMusicFirst, kMusicLater})
        if (auto* clip = static_cast<AudioClip*>(clips->get(music))) clip->setVolume(musicVolume);
    SoundSystem::setEffectsVolume(store ? SoundSystem::storedVolume(store->getInt("VOLUMEFX", 255)) : 255);
    clearDirtyArea = false;
    musicIndex = kMusicFirst;
    drawTimeBar();
    playReady = true;

    GameCanvas::resourcesLoaded(images, clips);
    endGame(false);
    // The first demo comes 100 frames after loading, later ones 400 frames after a game.
    idleFrames = 300;
}

bool SprongyCanvas::webLinkEnabled() {
    User* store = user();
    bool shown = !store || store->getInt("SHOWLINK", 1) == 1;
    return shown && platform::Url::isWebAddress(SPRONGLE_WEB_URL);
}

// ---------------------------------------------------------------------------------------
// The board

SprongySprite* SprongyCanvas::ballSprite(int h, int c) { return ballSprites[h * board->columns() + c].get(); }

void SprongyCanvas::cellPosition(int h, int c, int& x, int& y) const {
    int cellSize = param(2);
    x = param(0) + (cellSize - 4) * c;
    y = param(1) - (cellSize / 2) * h;
}

void SprongyCanvas::placeBall(AnimateSprite* sprite, int h, int c, bool glide, int steps, bool jitter) {
    int x, y;
    cellPosition(h, c, x, y);
    if (jitter) {
        x += randomGenerator.nextInt(4) - 2;
        y += randomGenerator.nextInt(4) - 2;
    }
    if (glide) sprite->moveTo(x, y, steps);
    else sprite->setLocation(x, y);
}

int SprongyCanvas::drawFillKind() {
    return randomGenerator.nextInt(kindSpan - 2) + 1 + (kindLimit - kindSpan);
}

int SprongyCanvas::drawKind() {
    if (!noStones) {
        // Stones grow likelier with the level and the longer a level lasts.
        int odds = 10 * level;
        if (ticksThisLevel > 500) odds += (ticksThisLevel - 500) / 100;
        odds = std::min(odds, 50);
        if (randomGenerator.nextInt(99) < odds) return Board::kStone;
    }
    return drawFillKind();
}

bool SprongyCanvas::fillOnce(bool dropIn) {
    int first = 1 + (kindLimit - kindSpan);
    int last = first + std::max(kindSpan - 2, 0);
    int halfRows = board->halfRows();
    for (int h = 0; h < halfRows; ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h)) continue;
            board->clearMark(c, h);
            // With few kinds a cell can be closed to every kind; drawing again would never end.
            bool open = false;
            for (int k = first; k <= last && !open; ++k) open = !board->endsLineFromBelow(c, h, k);
            if (!open) return false;
            int k;
            do k = drawFillKind();
            while (board->endsLineFromBelow(c, h, k));
            board->setCell(c, h, k);
            SprongySprite* ball = ballSprite(h, c);
            ball->stopFlight();
            ball->setFrame(SprongySprite::kFramesPerKind * k);
            ball->setVisible(true);
            if (dropIn) {
                // The lower balls land first.
                placeBall(ball, h + halfRows, c, false, 0, false);
                placeBall(ball, h, c, true, h + 10, false);
            } else {
                placeBall(ball, h, c, false, 0, false);
            }
        }
    }
    return true;
}

bool SprongyCanvas::fillBoard(bool dropIn) {
    clearSelection();
    chain = 0;
    for (int attempt = 0; attempt < kFillAttempts; ++attempt)
        if (fillOnce(dropIn) && countMoves() > 0) return true;
    return false;
}

void SprongyCanvas::fillFailed() {
    std::fprintf(stderr, "sprongle: %d ball kind(s) cannot fill a board without lines and with a move; back to the title\n",
                 std::max(kindSpan - 1, 0));
    endGame(false);
}

void SprongyCanvas::blinkStep() {
    for (int h = 0; h < board->halfRows(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h) || board->cell(c, h) != kBlinkingKind) continue;
            SprongySprite* ball = ballSprite(h, c);
            int f = ball->getFrame();
            if (f >= kBlinkingKind * SprongySprite::kFramesPerKind && f < kBlinkFirst) {
                if (randomGenerator.nextInt(kBlinkFirst) == 0) ball->setFrame(kBlinkFirst);
            } else {
                ball->setFrame(f == kBlinkLast ? kBlinkingKind * SprongySprite::kFramesPerKind : f + 1);
            }
        }
    }
}

void SprongyCanvas::placeAllBalls(bool jitter) {
    for (int h = 0; h < board->halfRows(); ++h)
        for (int c = 0; c < board->columns(); ++c)
            if (board->exists(c, h)) placeBall(ballSprite(h, c), h, c, false, 0, jitter);
}

void SprongyCanvas::swapBalls() {
    if (!demo) playSound(kSoundSwap + randomGenerator.nextInt(2));
    SprongySprite* first = ballSprite(h1, c1);
    SprongySprite* second = ballSprite(h2, c2);
    int frame = first->getFrame();
    first->setFrame(second->getFrame());
    second->setFrame(frame);
    first->setSpinMode(SprongySprite::kRoll);
    second->setSpinMode(SprongySprite::kRoll);
    int value = board->cell(c1, h1);
    board->setCell(c1, h1, board->cell(c2, h2));
    board->setCell(c2, h2, value);
    // Each sprite stays with its cell but starts where the other ball was.
    placeBall(second, h1, c1, false, 0, false);
    placeBall(first, h2, c2, false, 0, false);
    placeBall(second, h2, c2, true, kSwapSteps, false);
    placeBall(first, h1, c1, true, kSwapSteps, false);
}

int SprongyCanvas::detectLines(int limit) {
    return board->detectLines(limit, [this](int c, int h) { return ballSprite(h, c)->isBusy(); });
}

void SprongyCanvas::launchMarked() {
    for (auto& marker : hintMarkers) marker->setVisible(false);
    for (int h = 0; h < board->halfRows(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h) || !board->marked(c, h)) continue;
            SprongySprite* flying = flyingBalls[flyingIndex].get();
            flyingIndex = (flyingIndex + 1) % kFlyingBalls;
            SprongySprite* ball = ballSprite(h, c);
            placeBall(flying, h, c, false, 0, false);
            flying->setVisible(true);
            flying->setFrame(ball->getFrame());
            flying->setSpinMode(randomGenerator.nextInt(3));
            bool right = randomGenerator.nextInt(1) == 0;
            bool down = randomGenerator.nextInt(1) == 0;
            int vy = (randomGenerator.nextInt(5) + 4) * (down ? 1 : -1);
            int vx = (randomGenerator.nextInt(10) + 3) * (right ? 1 : -1);
            flying->launch(vx, vy, true);
            board->setCell(c, h, Board::kEmpty);
            ball->setVisible(false);
            board->clearMark(c, h);
            deselectIf(c, h);
        }
    }
    board->clearMarkedTotal();
}

void SprongyCanvas::ballFell(int c, int h, int fromC, int fromH, int steps) {
    SprongySprite* ball = ballSprite(h, c);
    SprongySprite* source = ballSprite(fromH, fromC);
    ball->setFrame(source->getFrame());
    ball->setSpinMode(SprongySprite::kRoll);
    ball->setLocation(source->getX(), source->getY());
    deselectIf(fromC, fromH);
    source->setVisible(false);
    placeBall(ball, h, c, true, steps, false);
    ball->setVisible(true);
}

int SprongyCanvas::ballEntered(int c, int h, int steps) {
    int value = drawKind();
    SprongySprite* ball = ballSprite(h, c);
    ball->setFrame(SprongySprite::kFramesPerKind * value);
    // New balls come in from above the board and one column to the left.
    placeBall(ball, board->halfRows(), c - 1, false, 0, false);
    placeBall(ball, h, c, true, steps, false);
    ball->setVisible(true);
    return value;
}

bool SprongyCanvas::dropStep() {
    Board::Pass pass = board->fallAndRefill(*this, noStones);
    moved = pass.moved;
    if (moved && !demo) playSound(kSoundFell + randomGenerator.nextInt(2));
    if (detectLines(pass.limit) == 0) return moved;
    // Balls that fell into a line: a cascade.
    takeFromBallsToClear(board->markedTotal());
    if (!demo) playSound(kSoundLines);
    chain += 1;
    chainBonus();
    launchMarked();
    moved = true;
    return true;
}

int SprongyCanvas::countMoves() {
    int count = board->countMoves(randomGenerator);
    if (count == 0) {
        for (auto& marker : hintMarkers) marker->setVisible(false);
    } else {
        movesDisplay->setValue(count);
        // Game over hides the counter; the next count brings it back.
        movesDisplay->setVisible(true);
    }
    return count;
}

bool SprongyCanvas::allAtRest() {
    for (int h = 0; h < board->halfRows(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h) || board->cell(c, h) == Board::kEmpty) continue;
            SprongySprite* ball = ballSprite(h, c);
            if (ball->getX() != ball->getTargetX() || ball->getY() != ball->getTargetY()) return false;
        }
    }
    return true;
}

void SprongyCanvas::deselectIf(int c, int h) {
    if (c == c1 && h == h1 && !nothingSelected) {
        nothingSelected = true;
        c1 = -1;
        h1 = -1;
        selectionMarker->setVisible(false);
    }
}

void SprongyCanvas::clearSelection() {
    c1 = h1 = c2 = h2 = -1;
    nothingSelected = true;
}

void SprongyCanvas::cascadeStep() {
    launchMarked();
    moved = false;
    dropStep();
}

void SprongyCanvas::launchAll() {
    bool bounce = randomGenerator.nextInt(1) == 0;
    for (int h = 0; h < board->halfRows(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h)) continue;
            bool right = randomGenerator.nextInt(1) == 0;
            bool down = randomGenerator.nextInt(1) == 0;
            int vy = (randomGenerator.nextInt(19) + 3) * (down ? 1 : -1);
            int vx = (randomGenerator.nextInt(7) + 3) * (right ? 1 : -1);
            ballSprite(h, c)->launch(vx, vy, bounce);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The frame step

void SprongyCanvas::updateSprites() {
    lang::Synchronized guard(this, true);
    if (!playReady) {
        GameCanvas::updateSprites();
        return;
    }
    int shown = scoreDisplay->getValue();
    int next = GameRules::nextShownScore(shown, score);
    if (next != shown) scoreDisplay->setValue(next);

    if (popupCountdown > 0) {
        popupCountdown -= 1;
        if (popupCountdown == 40) {
            popupNumber->fadeTo(0, 30);
            popupNumber->moveTo(popupNumber->getX(), popupNumber->getY() - 30, 30);
        }
        if (popupCountdown == 0) {
            popupBubble->setVisible(false);
            popupNumber->setVisible(false);
        }
    }

    blinkCountdown -= 1;
    if (blinkCountdown == 0) {
        blinkStep();
        blinkCountdown = kBlinkPeriod;
    }

    switch (state) {
    case kTitle:
        // A player typing a name, or asked a question, is not leaving the game alone.
        if (!highScores->isEnteringName() && !confirm->isAsking()) {
            idleFrames += 1;
            if (idleFrames == 400) postAction("STARTDEMO");
        }
        break;
    case kWaiting: stepWaiting(); break;
    case kSwapping: stepSwapping(); break;
    case kSwappingBack: stepSwappingBack(); break;
    case kCascading: stepCascading(); break;
    case kLevelEnd: stepLevelEnd(); break;
    case kLevelStart: stepLevelStart(); break;
    case kGameOver: stepGameOver(); break;
    case kDemoWait:
        demoWait += 1;
        if (demoWait == 30) {
            state = kWaiting;
            postAction("AUTOMOVE");
        }
        break;
    default: break;
    }
    syncCursor();
    syncCaptions();
    GameCanvas::updateSprites();
}

void SprongyCanvas::syncCaptions() {
    const bool demoShown = demo && state != kTitle && state != kMenu && state != kOptions;
    if (demoCaption->isVisible() != demoShown) demoCaption->setVisible(demoShown);
    const bool panelOver = panelShown(instructions.get()) || panelShown(options.get()) ||
                           panelShown(menuPicture.get()) || panelShown(highScores.get()) || confirm->isAsking();
    const bool keysShown = pausePicture->isVisible() && !panelOver;
    if (pressKeySprite->isVisible() != keysShown) pressKeySprite->setVisible(keysShown);
}

void SprongyCanvas::stepWaiting() {
    tickCountdown -= 1;
    if (tickCountdown == 0) {
        timeLeft -= 1;
        shrinkTimeBar();
        ticksThisLevel += 1;
        if (timeLeft < 1) gameOver();
        else if (!demo && GameRules::warns(timeLeft)) playSound(kSoundWarning);
        tickCountdown = framesPerTick;
    }
    // The board shakes in the last few time units.
    if (timeLeft < 6) placeAllBalls(true);
    else if (prevTimeLeft < 6) placeAllBalls(false);
    prevTimeLeft = timeLeft;
}

void SprongyCanvas::waitForMove() {
    if (demo) {
        showHint();
        state = kDemoWait;
        demoWait = 0;
    } else {
        state = kWaiting;
    }
}

void SprongyCanvas::takeFromBallsToClear(int balls) {
    ballsToClear = std::max(ballsToClear - balls, 0);
    ballsDisplay->setValue(ballsToClear);
}

void SprongyCanvas::stepSwapping() {
    if (!allAtRest()) return;
    if (detectLines(board->halfRows() - 1) == 0) {
        state = kSwappingBack;
        board->clearMarks();
        swapBalls();
        return;
    }
    state = kCascading;
    if (!demo) playSound(kSoundLines);
    scoreLines();
    takeFromBallsToClear(board->markedTotal());
    cascadeStep();
}

void SprongyCanvas::stepSwappingBack() {
    if (allAtRest()) waitForMove();
}

void SprongyCanvas::stepCascading() {
    if (noMoveCountdown > 0) noMoveCountdown -= 1;
    else noMoveBanner->setVisible(false);
    if (!allAtRest()) return;
    if (moved) {
        moved = false;
        if (!dropStep() && !demo) playSound(kSoundSettled);
        return;
    }
    noStones = false;
    noMoveBanner->setVisible(false);
    if (detectLines(board->halfRows() - 1) > 0) {
        takeFromBallsToClear(board->markedTotal());
        chain += 1;
        chainBonus();
        if (!demo) playSound(kSoundLines);
        cascadeStep();
        return;
    }
    board->clearMarks();
    if (countMoves() > 0) {
        if (ballsToClear < 1) {
            beginLevelEnd();
        } else {
            chain = 0;
            waitForMove();
        }
        return;
    }
    // A dead board: the stones fly out, or the bottom row when there are none; neither
    // scores nor counts towards the level.
    if (board->markStones() == 0) board->markBottomRow();
    noStones = true;
    noMoveBanner->setVisible(true);
    noMoveCountdown = 50;
    if (!demo) playSound(kSoundLines);
    cascadeStep();
}

void SprongyCanvas::beginLevelEnd() {
    state = kLevelEnd;
    selectionMarker->setVisible(false);
    for (auto& marker : hintMarkers) marker->setVisible(false);
    timeBarSprite->setVisible(false);
    timeCap->setVisible(false);
    levelEndBanner->setVisible(true);
    setMusic(false);
    levelEndCountdown = 60;
}

void SprongyCanvas::slideBallsOut() {
    int floor = (param(1) + param(2) - 1) + 2 * param(2);
    for (int c = 0; c < board->columns(); ++c) {
        for (int h = 0; h < board->halfRows(); ++h) {
            if (!board->exists(c, h)) continue;
            SprongySprite* ball = ballSprite(h, c);
            // The lower balls leave first.
            if (ball->isVisible()) ball->moveTo(ball->getX(), floor, 2 * (h + 1));
        }
    }
}

void SprongyCanvas::stepLevelEnd() {
    levelEndCountdown -= 1;
    if (levelEndCountdown == 30) showPopup(GameRules::levelBonus(level), param(17), param(18), false);
    if (levelEndCountdown == 0) {
        if (!demo) score += GameRules::levelBonus(level);
        slideBallsOut();
        if (!demo) playSound(kSoundLevelBonus);
    }
    if (levelEndCountdown < 0 && allAtRest()) {
        popupBubble->setVisible(false);
        popupNumber->setVisible(false);
        timeBarSprite->setVisible(true);
        timeCap->setVisible(true);
        state = kLevelStart;
        if (!fillBoard(true)) {
            fillFailed();
            return;
        }
        nextLevel();
        levelEndBanner->setVisible(false);
    }
}

void SprongyCanvas::stepLevelStart() {
    if (timeBar != timeLeft || !allAtRest()) {
        if (timeBar < timeLeft) growTimeBar();
        return;
    }
    setMusic(true);
    state = kWaiting;
    timeCap->setVisible(true);
    if (demo) waitForMove();
}

void SprongyCanvas::stepGameOver() {
    gameOverCountdown -= 1;
    if (gameOverCountdown == 140) timeUpBanner->setVisible(false);
    if (gameOverCountdown == 100 && !demo) {
        gameOverBanner->setVisible(true);
        playSound(kSoundGameOver);
    }
    if (gameOverCountdown == 0) endGame(true);
}

// ---------------------------------------------------------------------------------------
// Games and levels

void SprongyCanvas::nextLevel() {
    autoMoveButton->setState(ButtonSprite::kNormal);
    timeLeft = timeLimit;
    timeDisplay->setValue(timeLimit);
    prevTimeLeft = timeLimit;
    level += 1;
    ticksThisLevel = 0;
    ballsToClear = GameRules::ballsToClear(level, easy, demo);
    ballsDisplay->setValue(ballsToClear);
    framesPerTick = tickCountdown = easy ? 24 : 12;
    levelDisplay->setValue(level);
}

void SprongyCanvas::startGame(bool demoGame) {
    lang::Synchronized guard(this, true);
    if (!playReady) return;
    demo = demoGame;
    if (demo) {
        newGameButton->setState(ButtonSprite::kNormal);
        pauseButton->setState(ButtonSprite::kDisabled);
    } else {
        newGameButton->setState(ButtonSprite::kDisabled);
        pauseButton->setState(ButtonSprite::kNormal);
        showInstructions(false);
    }
    resumeButton->setState(ButtonSprite::kDisabled);
    showHighScores(false);
    showBoard(true);

    User* store = user();
    easy = store && store->getInt("EASY", 0) == 1;
    kindSpan = easy ? kindLimit - 1 : kindLimit;

    musicIndex = kMusicFirst;
    state = kWaiting;
    score = 0;
    level = 0;
    nextLevel();
    scoreDisplay->setValue(0);
    levelDisplay->setValue(level);
    scoreDisplay->setVisible(true);
    levelDisplay->setVisible(true);
    timeBarSprite->setVisible(true);
    timeCap->setVisible(true);
    for (auto& marker : hintMarkers) marker->setVisible(false);
    selectionMarker->setVisible(false);
    popupBubble->setVisible(false);
    popupNumber->setVisible(false);
    levelEndBanner->setVisible(false);
    // Nothing of the game before may reach into this one: not a demo's game-over banner,
    // not a dead board being cleared (its banner, and no stones until it settles), not
    // the demo's balls still flying off.
    timeUpBanner->setVisible(false);
    noMoveBanner->setVisible(false);
    noStones = false;
    noMoveCountdown = 0;
    moved = false;
    stopFlyingBalls();

    if (!fillBoard(false)) {
        fillFailed();
        return;
    }
    fillTimeBar();
    setMusic(true);
    if (demo) waitForMove();
    syncCaptions();
}

void SprongyCanvas::gameOver() {
    setMusic(false);
    state = kGameOver;
    movesDisplay->setVisible(false);
    for (auto& marker : hintMarkers) marker->setVisible(false);
    selectionMarker->setVisible(false);
    timeBarSprite->setVisible(false);
    timeCap->setVisible(false);
    timeUpBanner->setFrame(0);
    timeUpBanner->setAnimation(1, true);
    timeUpBanner->setVisible(true);
    launchAll();
    if (!demo) playSound(kSoundTimeUp);
    gameOverCountdown = 150;
}

void SprongyCanvas::endGame(bool record) {
    lang::Synchronized guard(this, true);
    if (!playReady) return;
    stopFlyingBalls();
    state = kTitle;
    newGameButton->setState(ButtonSprite::kNormal);
    pauseButton->setState(ButtonSprite::kDisabled);
    resumeButton->setState(ButtonSprite::kDisabled);
    // The title has no move to make and no clock: "End this game" must not leave them.
    autoMoveButton->setState(ButtonSprite::kDisabled);
    timeBarSprite->setVisible(false);
    timeCap->setVisible(false);
    gameOverBanner->setVisible(false);
    if (record) {
        highScores->newHighScore(level, score);
        showHighScores(true);
    }
    showBoard(false);
    pausePicture->setVisible(false);
    idleFrames = 0;
    syncCaptions();
}

void SprongyCanvas::stopFlyingBalls() {
    for (auto& ball : flyingBalls) {
        ball->stopFlight();
        ball->setVisible(false);
    }
}

void SprongyCanvas::setMusic(bool on) {
    if (on && !demo) {
        musicIndex = kMusicFirst + (level > 4 ? 1 : 0);
        loopSound(musicIndex);
    } else {
        stopSound(musicIndex);
    }
}

// ---------------------------------------------------------------------------------------
// Score, popups and the time bar

void SprongyCanvas::showPopup(int points, int x, int y, bool floating) {
    popupNumber->setValue(points);
    popupNumber->setColorFactors(128, 128, 128, 128);
    popupNumber->setLocation(x + popupBubble->getWidth() / 2, y + popupBubble->getHeight());
    if (floating) {
        popupCountdown = 50;
        popupNumber->setVisible(true);
    } else {
        popupCountdown = 0;
        popupBubble->setColorFactors(128, 128, 128, 128);
        popupBubble->setLocation(x, y);
        popupBubble->setVisible(true);
        popupNumber->setVisible(true);
    }
}

void SprongyCanvas::popupAtFirstMarked(int points) {
    // The ball's board coordinates are used as they are, although the popup lives on the
    // canvas: the popup appears that far up and left of the ball.
    for (int h = 0; h < board->halfRows(); ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (board->exists(c, h) && board->marked(c, h)) {
                SprongySprite* ball = ballSprite(h, c);
                showPopup(points, ball->getX(), ball->getY(), true);
                return;
            }
        }
    }
    showPopup(points, 200, 200, true);
}

void SprongyCanvas::scoreLines() {
    int marked = board->markedTotal();
    int points = GameRules::linePoints(marked, board->kindsMarked(), level, easy);
    if (marked >= 4) popupAtFirstMarked(points);
    if (!demo) score += points;
}

void SprongyCanvas::chainBonus() {
    int points = GameRules::chainPoints(chain, board->markedTotal(), level, easy);
    popupAtFirstMarked(points);
    if (!demo) {
        playSound(kSoundCascade);
        score += points;
    }
}

void SprongyCanvas::fillTimeBar() {
    timeBar = timeLimit;
    drawTimeBar();
}

void SprongyCanvas::growTimeBar() {
    if (timeBar < timeLeft) timeBar = std::min(timeBar + 2, timeLeft);
    drawTimeBar();
}

void SprongyCanvas::shrinkTimeBar() {
    if (timeBar > 0) timeBar -= 1;
    drawTimeBar();
}

void SprongyCanvas::drawTimeBar() {
    // One time unit is two pixels of bar.
    int length = param(33) + param(31) + 2 * timeBar;
    Rectangle clip(0, 0, length, 480);
    timeBarSprite->setClipRect(&clip);
    timeCap->setLocation(param(37) + length, param(38) + param(34) + param(32));
}

// ---------------------------------------------------------------------------------------
// Input

void SprongyCanvas::handleEvent() {
    Event* e = currentEvent.get();
    if (!e || !playReady) return;
    switch (e->id) {
    case Event::MOUSE_DOWN: onMouseDown(e); break;
    case Event::MOUSE_MOVE:
    case Event::MOUSE_DRAG: onMouseMove(e); break;
    case Event::MOUSE_UP: onMouseUp(e); break;
    case Event::ACTION_EVENT: onAction(e); break;
    default: break;
    }
}

bool SprongyCanvas::panelShown(Sprite* panel) { return panel && panel->isVisible(); }

void SprongyCanvas::pressOnOptions(Event* e) { optionsAnswered(options->mouseDown(e)); }

void SprongyCanvas::optionsAnswered(int answer) {
    if (answer == 2) {
        state = panelReturnState;
        showOptions(false);
        if (!demo && isRunning(state)) {
            state = kPaused;
            togglePause();
        }
    } else if (answer == 3) {
        state = panelReturnState;
        showOptions(false);
        // The game stays paused under the scores.
        if (!demo && isRunning(state)) state = kPaused;
        showHighScores(true);
    }
}

void SprongyCanvas::pressOnMenu(int x, int y) {
    if (returnButton->isUnder(x, y)) {
        state = panelReturnState;
        showMenu(false);
        if (!demo && isRunning(state)) {
            state = kPaused;
            togglePause();
        }
    } else if (endGameButton->hit(x, y)) {
        showMenu(false);
        endGame(true);
    } else if (quitButton->isUnder(x, y)) {
        quit();
    }
}

void SprongyCanvas::openWebLink(bool playing) {
    if (playing) togglePause();
    leaveFullScreen();
    User* store = user();
    lang::String address = store ? store->getString("VISITURL", SPRONGLE_WEB_URL) : lang::String(SPRONGLE_WEB_URL);
    // Only http and https addresses are opened: the setting can be edited by anyone.
    if (!platform::Url::open(address.c_str()))
        std::fprintf(stderr, "sprongle: the web address \"%s\" was not opened\n", address.c_str());
}

void SprongyCanvas::pressWhilePaused(int x, int y) {
    if (resumeButton->isUnder(x, y)) {
        togglePause();
    } else if (instructionsButton->isUnder(x, y)) {
        showInstructions(true);
    } else if (menuButton->isUnder(x, y)) {
        panelReturnState = kPaused;
        showMenu(true);
    } else if (optionsButton->isUnder(x, y)) {
        panelReturnState = kPaused;
        showOptions(true);
    }
    requestFocus();
}

void SprongyCanvas::pressOnTitle(int x, int y) {
    if (demo && state != kTitle && panelShown(boardPanel.get()) && isOn(boardPanel.get(), x, y)) {
        endDemo();
    } else if (newGameButton->isUnder(x, y)) {
        startGame(false);
        requestFocus();
    } else if (instructionsButton->isUnder(x, y)) {
        showInstructions(true);
    } else if (menuButton->isUnder(x, y)) {
        panelReturnState = state;
        showMenu(true);
    } else if (optionsButton->isUnder(x, y)) {
        panelReturnState = state;
        showOptions(true);
    }
}

void SprongyCanvas::onMouseDown(Event* e) {
    int x = e->x, y = e->y;
    bool playing;
    {
        lang::Synchronized guard(this, true);
        dragArmed = false;
        playing = !demo && isRunning(state);
        if (confirm->isAsking()) {
            int answer = confirm->mouseDown(e);
            if (answer != ConfirmPanel::kNoAnswer) answerClear(answer == ConfirmPanel::kYes);
            return;
        }
        if (soundSwitch->isUnder(x, y)) {
            toggleSound();
            return;
        }
        if (panelShown(instructions.get())) {
            instructions->mouseClicked(e);
            return;
        }
        if (panelShown(options.get())) {
            pressOnOptions(e);
            return;
        }
        if (state == kMenu) {
            pressOnMenu(x, y);
            return;
        }
    }
    lang::Synchronized guard(this, true);
    if (panelShown(highScores.get()) && highScores->mouseClicked(e)) {
        askToClear();
        return;
    }
    if (webLinkButton->getState() != ButtonSprite::kDisabled && webLinkButton->hit(x, y)) {
        openWebLink(playing);
        return;
    }
    if (playing) {
        if (state == kWaiting && autoMoveButton->hit(x, y)) {
            performHint();
            autoMoveButton->setState(ButtonSprite::kDisabled);
        } else if (pauseButton->isUnder(x, y)) {
            togglePause();
        } else if (instructionsButton->isUnder(x, y)) {
            togglePause();
            showInstructions(true);
        } else if (menuButton->isUnder(x, y)) {
            panelReturnState = state;
            togglePause();
            showMenu(true);
        } else if (optionsButton->isUnder(x, y)) {
            panelReturnState = state;
            togglePause();
            showOptions(true);
        } else if (isOn(boardPanel.get(), x, y)) {
            boardClick(x, y, false);
        }
        return;
    }
    if (!demo && state != kTitle) {
        if (state == kPaused) pressWhilePaused(x, y);
        return;
    }
    pressOnTitle(x, y);
}

void SprongyCanvas::onMouseUp(Event* e) {
    lang::Synchronized guard(this, true);
    if (confirm->isAsking()) {
        dragArmed = false;
        return;
    }
    if (panelShown(options.get())) options->mouseUp(e);
    else if (dragArmed && state == kWaiting && !nothingSelected) boardClick(e->x, e->y, true);
    dragArmed = false;
}

void SprongyCanvas::updateButtonHover(ButtonSprite* button, int x, int y, bool& overActive) {
    int buttonState = button->getState();
    if (buttonState != ButtonSprite::kNormal && buttonState != ButtonSprite::kHighlighted) return;
    bool over = button->isUnder(x, y);
    button->setState(over ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
    overActive = overActive || over;
}

void SprongyCanvas::onMouseMove(Event* e) {
    lang::Synchronized guard(this, true);
    int x = e->x, y = e->y;
    // The mouse takes over: the keyboard's cursor and focus go until a key brings them back.
    cursorWanted = false;
    focused = nullptr;
    syncCursor();
    if (panelShown(options.get())) options->clearFocus();
    bool pointer = false;
    if (confirm->isAsking()) {
        pointer = confirm->mouseMove(e);
    } else if (panelShown(options.get())) {
        pointer = options->mouseMove(e);
    } else if (panelShown(instructions.get())) {
        pointer = instructions->mouseMoved(e);
    } else if (panelShown(menuPicture.get())) {
        for (ButtonSprite* button : {quitButton.get(), returnButton.get(), endGameButton.get()})
            updateButtonHover(button, x, y, pointer);
    } else {
        if (panelShown(highScores.get())) pointer = highScores->mouseMoved(e);
        for (int i = 0; i < getSpriteCount(); ++i) {
            SpriteBase* sprite = getSprite(i);
            if (sprite && sprite->instanceOf("ButtonSprite"))
                updateButtonHover(static_cast<ButtonSprite*>(sprite), x, y, pointer);
        }
    }
    setCursor(pointer ? Cursor::hand : Cursor::arrow);
}

void SprongyCanvas::boardClick(int x, int y, bool release) {
    x -= param(21);
    y -= param(22);
    int foundC = -1, foundH = -1;
    for (int h = 0; h < board->halfRows() && foundC < 0; ++h) {
        for (int c = 0; c < board->columns(); ++c) {
            if (!board->exists(c, h) || board->cell(c, h) < 0) continue;
            SprongySprite* ball = ballSprite(h, c);
            // A falling ball cannot be taken.
            if (ball->getY() != ball->getTargetY()) continue;
            if (isOn(ball, x, y) && ball->isOpaqueAt(x, y)) {
                foundC = c;
                foundH = h;
                break;
            }
        }
    }
    if (foundC < 0 || board->cell(foundC, foundH) == Board::kStone) {
        playSound(kSoundRefused);
        return;
    }
    bool onSelected = !nothingSelected && foundC == c1 && foundH == h1;
    if (nothingSelected) {
        c1 = foundC;
        h1 = foundH;
        nothingSelected = false;
        playSound(kSoundSelect);
        SprongySprite* ball = ballSprite(foundH, foundC);
        selectionMarker->setLocation(ball->getX() + kMarkerDx, ball->getY() + kMarkerDy);
        selectionMarker->setVisible(true);
        dragArmed = true;
        return;
    }
    if (state != kWaiting) {
        // During a cascade only the selected ball can be let go.
        if (onSelected) {
            nothingSelected = true;
            selectionMarker->setVisible(false);
            playSound(kSoundSelect);
        } else {
            playSound(kSoundRefused);
        }
        return;
    }
    if (release && onSelected) return;
    nothingSelected = true;
    selectionMarker->setVisible(false);
    if (onSelected) {
        playSound(kSoundSelect);
    } else if (Board::isNeighbour(c1, h1, foundC, foundH)) {
        c2 = foundC;
        h2 = foundH;
        state = kSwapping;
        swapBalls();
    } else {
        playSound(kSoundRefused);
    }
}

bool SprongyCanvas::keyDown(Event* e, int key) {
    if (!started) return false;
    lang::Synchronized guard(this, true);
    if (!playReady) return GameCanvas::keyDown(e, key);
    if (key != Event::KEY_ESCAPE && highScores->isEnteringName()) {
        highScores->keyTyped(e);
        return true;
    }
    if (confirm->isAsking()) return confirmKey(key);
    if (key == 'S' || key == 's') {
        toggleSound();
        return true;
    }
    if (isRunning(state) && (key == 'P' || key == 'p')) {
        if (!demo) togglePause();
        return true;
    }
    if (state == kPaused && key != Event::KEY_ESCAPE && !demo) {
        togglePause();
        return true;
    }
    if (navigationKey(key)) return true;
    // The caption says so: any other key during the demo gives the screen back.
    if (demo && state != kTitle && state != kMenu && state != kOptions && !panelShown(instructions.get())) {
        endDemo();
        return true;
    }
    return false;
}

void SprongyCanvas::endDemo() {
    endGame(false);
}

void SprongyCanvas::toggleSound() {
    setSoundEnabled(!soundEnabled);
    if (soundEnabled && !demo && isRunning(state)) setMusic(true);
    showSoundState();
}

void SprongyCanvas::showSoundState() {
    const int first = soundEnabled ? 0 : kSoundOffFrames;
    soundSwitch->stateFrames[1] = first;
    soundSwitch->stateFrames[2] = first + 1;
    soundSwitch->setState(soundSwitch->getState() == ButtonSprite::kHighlighted ? ButtonSprite::kHighlighted
                                                                                  : ButtonSprite::kNormal);
}

void SprongyCanvas::askToClear() {
    setFocus(nullptr);
    confirm->ask(lang::String::loadResourceString(kClearTitleString),
                 lang::String::loadResourceString(kClearQuestionString));
}

void SprongyCanvas::answerClear(bool yes) {
    setFocus(nullptr);
    confirm->setVisible(false);
    if (yes) highScores->clearTable();
}

// Only the question's own keys count while it is up; Tab and Enter (and a controller's
// buttons, which stand for them) work its two answers like every other pair of buttons.
bool SprongyCanvas::confirmKey(int key) {
    int answer = ConfirmPanel::answerForKey(key);
    if (answer != ConfirmPanel::kNoAnswer) {
        answerClear(answer == ConfirmPanel::kYes);
    } else if (key == Event::KEY_TAB) {
        focusNext();
    } else if (key == Event::KEY_ENTER || key == Event::KEY_SPACE) {
        if (focused == confirm->getNoButton()) answerClear(false);
        else if (focused == confirm->getYesButton() || key == Event::KEY_ENTER) answerClear(true);
    }
    return true;
}

void SprongyCanvas::pause() {
    lang::Synchronized guard(this, true);
    if (playReady && !demo && isRunning(state)) togglePause();
}

void SprongyCanvas::togglePause() {
    if (state == kPaused) {
        pausePicture->setVisible(false);
        showBoard(true);
        showHighScores(false);
        showInstructions(false);
        showMenu(false);
        showOptions(false);
        state = pausedState;
        if (state != kTitle) setMusic(true);
        resumeButton->setState(ButtonSprite::kDisabled);
        pauseButton->setState(state != kTitle ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
        newGameButton->setState(state == kTitle ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    } else {
        setMusic(false);
        pauseButton->setState(ButtonSprite::kDisabled);
        resumeButton->setState(ButtonSprite::kNormal);
        pausedState = state;
        state = kPaused;
        pausePicture->setVisible(true);
        // The board cannot be studied while the clock stands still.
        showBoard(false);
    }
}

void SprongyCanvas::showHighScores(bool on) {
    lang::Synchronized guard(this, true);
    highScores->setVisible(on);
}

void SprongyCanvas::showInstructions(bool on) {
    if (instructions->isVisible() != on) instructions->setVisible(on);
}

void SprongyCanvas::showMenu(bool on) {
    if (on) {
        showInstructions(false);
        showOptions(false);
        showHighScores(false);
        state = kMenu;
    }
    menuPicture->setVisible(on);
    quitButton->setState(on ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    returnButton->setState(on ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    bool gameRunning = isRunning(panelReturnState) || panelReturnState == kPaused;
    endGameButton->setState(on && !demo && gameRunning ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
}

void SprongyCanvas::showOptions(bool on) {
    lang::Synchronized guard(this, true);
    if (on) {
        showInstructions(false);
        showMenu(false);
        showHighScores(false);
        state = kOptions;
    }
    options->setVisible(on);
}

void SprongyCanvas::showBoard(bool on) {
    boardPanel->setVisible(on);
    // The background need not be drawn under the board.
    Rectangle panel = boardPanel->getBounds();
    background->setExcludeRect(on ? &panel : nullptr);
}

// ---------------------------------------------------------------------------------------
// Play without a mouse

// The options panel has controls other than buttons; it keeps its own focus.
bool SprongyCanvas::optionsKey(int key) {
    switch (key) {
    case Event::KEY_TAB: return options->focusNext();
    case Event::KEY_LEFT:
    case Event::KEY_RIGHT: return options->moveFocused(key == Event::KEY_LEFT ? -1 : 1);
    case Event::KEY_ENTER:
    case Event::KEY_SPACE: {
        int answer = options->pressFocused();
        optionsAnswered(answer);
        return answer != OptionsSprite::kMissed;
    }
    case Event::KEY_BACKSPACE: return backOut();
    default: return false;
    }
}

bool SprongyCanvas::navigationKey(int key) {
    if (playReady && panelShown(options.get())) return optionsKey(key);
    switch (key) {
    case Event::KEY_LEFT:
    case Event::KEY_UP:
    case Event::KEY_RIGHT:
    case Event::KEY_DOWN:
        if (!cursorUsable()) return false;
        // The first key only shows where the cursor is.
        if (cursorWanted) moveCursor(key);
        cursorWanted = true;
        setFocus(nullptr);
        syncCursor();
        return true;
    case Event::KEY_TAB:
        return focusNext();
    case Event::KEY_ENTER:
        if (pressFocused()) return true;
        [[fallthrough]];
    case Event::KEY_SPACE:
        if (cursorUsable()) {
            if (cursorWanted) actOnCursor();
            cursorWanted = true;
            syncCursor();
            return true;
        }
        return key == Event::KEY_SPACE && pressFocused();
    case Event::KEY_BACKSPACE:
        return backOut();
    default:
        return false;
    }
}

// While a game is on and its board shown; the demo plays by itself.
bool SprongyCanvas::cursorUsable() const {
    return playReady && keyCursor && !demo && state >= kWaiting && state <= kCascading;
}

void SprongyCanvas::moveCursor(int key) {
    switch (key) {
    case Event::KEY_LEFT: keyCursor->left(); break;
    case Event::KEY_RIGHT: keyCursor->right(); break;
    case Event::KEY_UP: keyCursor->up(); break;
    case Event::KEY_DOWN: keyCursor->down(); break;
    default: break;
    }
}

void SprongyCanvas::syncCursor() {
    if (!cursorSprite || !keyCursor) return;
    bool show = cursorWanted && cursorUsable();
    if (show) {
        int x, y;
        cellPosition(keyCursor->halfRow(), keyCursor->column(), x, y);
        x += kMarkerDx;
        y += kMarkerDy;
        if (cursorSprite->getX() != x || cursorSprite->getY() != y) cursorSprite->setLocation(x, y);
    }
    if (cursorSprite->isVisible() != show) cursorSprite->setVisible(show);
}

// A press and a release at the middle of the cursor's cell, queued like the mouse's, so
// that the board treats it exactly as a click there.
void SprongyCanvas::actOnCursor() {
    int c = keyCursor->column(), h = keyCursor->halfRow();
    SprongySprite* ball = ballSprite(h, c);
    int x, y;
    cellPosition(h, c, x, y);
    pressAt(param(21) + x + ball->getWidth() / 2, param(22) + y + ball->getHeight() / 2);
}

void SprongyCanvas::pressAt(int x, int y) {
    for (int id : {Event::MOUSE_DOWN, Event::MOUSE_UP}) {
        auto e = lang::make<Event>(this, id, this);
        e->x = x;
        e->y = y;
        e->clickCount = id == Event::MOUSE_DOWN ? 1 : 0;
        postEvent(e.get());
    }
}

// The buttons a press would reach now, in the order Tab visits them.
std::vector<ButtonSprite*> SprongyCanvas::reachableButtons() {
    std::vector<ButtonSprite*> candidates;
    if (!playReady) return candidates;
    if (confirm->isAsking()) {
        candidates = {confirm->getYesButton(), confirm->getNoButton()};
    } else if (panelShown(instructions.get())) {
        candidates = {instructions->getNextButton(), instructions->getPreviousButton(),
                      instructions->getCloseButton()};
    } else if (state == kMenu) {
        candidates = {returnButton.get(), endGameButton.get(), quitButton.get()};
    } else if (!demo && isRunning(state)) {
        // As they stand on the screen: top to bottom, then left to right.
        candidates = {pauseButton.get(), optionsButton.get(), instructionsButton.get(), menuButton.get(),
                      webLinkButton.get(), soundSwitch.get()};
        if (state == kWaiting) candidates.insert(candidates.begin() + 1, autoMoveButton.get());
    } else if (demo || state == kTitle) {
        candidates = {newGameButton.get(), optionsButton.get(), instructionsButton.get(), menuButton.get(),
                      webLinkButton.get(), soundSwitch.get()};
        // The table's own button last: the first Tab still reaches New game.
        if (panelShown(highScores.get())) candidates.push_back(highScores->getClearButton());
    }
    std::vector<ButtonSprite*> reachable;
    for (ButtonSprite* button : candidates)
        if (button && button->getState() != ButtonSprite::kDisabled) reachable.push_back(button);
    return reachable;
}

void SprongyCanvas::setFocus(ButtonSprite* button) {
    if (focused && focused != button && focused->getState() == ButtonSprite::kHighlighted)
        focused->setState(ButtonSprite::kNormal);
    focused = button;
    if (focused) focused->setState(ButtonSprite::kHighlighted);
}

bool SprongyCanvas::focusNext() {
    std::vector<ButtonSprite*> reachable = reachableButtons();
    if (reachable.empty()) {
        setFocus(nullptr);
        return false;
    }
    auto at = std::find(reachable.begin(), reachable.end(), focused);
    setFocus(at == reachable.end() || at + 1 == reachable.end() ? reachable.front() : *(at + 1));
    return true;
}

bool SprongyCanvas::pressFocused() {
    if (!focused) return false;
    std::vector<ButtonSprite*> reachable = reachableButtons();
    if (std::find(reachable.begin(), reachable.end(), focused) == reachable.end()) {
        setFocus(nullptr);
        return false;
    }
    int x = focused->getX() + focused->getWidth() / 2, y = focused->getY() + focused->getHeight() / 2;
    // The panels' buttons are placed within them.
    if (focused == instructions->getNextButton() || focused == instructions->getPreviousButton() ||
        focused == instructions->getCloseButton()) {
        x += instructions->getX();
        y += instructions->getY();
    } else if (focused == highScores->getClearButton()) {
        x += highScores->getX();
        y += highScores->getY();
    } else if (focused == confirm->getYesButton() || focused == confirm->getNoButton()) {
        x += confirm->getX();
        y += confirm->getY();
    }
    pressAt(x, y);
    return true;
}

// Closes the panel on top as its own close or return button would.
bool SprongyCanvas::backOut() {
    if (!playReady) return false;
    if (panelShown(instructions.get())) {
        showInstructions(false);
        return true;
    }
    bool inOptions = panelShown(options.get());
    if (inOptions || state == kMenu) {
        // Back to where the panel was opened from; a game that was running runs on.
        state = panelReturnState;
        if (inOptions)
            showOptions(false);
        else
            showMenu(false);
        if (!demo && isRunning(state)) {
            state = kPaused;
            togglePause();
        }
        return true;
    }
    if (panelShown(highScores.get())) {
        showHighScores(false);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Demo and automatic moves

void SprongyCanvas::postAction(const char* text) {
    auto message = lang::make<Event>(this, Event::ACTION_EVENT, lang::make<lang::String>(text).get());
    postEvent(message.get());
}

void SprongyCanvas::onAction(Event* e) {
    lang::Synchronized guard(this, true);
    lang::Object* arg = e->arg.get();
    if (!arg || !arg->instanceOf("String")) return;
    auto* text = static_cast<lang::String*>(arg);
    if (text->equals("AUTOMOVE")) {
        if (demo) performHint();
    } else if (text->equals("STARTDEMO") && state == kTitle) {
        startGame(true);
    }
}

void SprongyCanvas::showHint() {
    const int cells[2][2] = {{board->hintC1(), board->hintH1()}, {board->hintC2(), board->hintH2()}};
    for (int i = 0; i < 2; ++i) {
        SprongySprite* ball = ballSprite(cells[i][1], cells[i][0]);
        hintMarkers[i]->setLocation(ball->getX() + kMarkerDx, ball->getY() + kMarkerDy);
        hintMarkers[i]->setVisible(true);
    }
}

void SprongyCanvas::performHint() {
    nothingSelected = true;
    selectionMarker->setVisible(false);
    for (auto& marker : hintMarkers) marker->setVisible(false);
    state = kSwapping;
    c1 = board->hintC1();
    h1 = board->hintH1();
    c2 = board->hintC2();
    h2 = board->hintH2();
    swapBalls();
}

// ---------------------------------------------------------------------------------------
// Automation

void SprongyCanvas::appendDumpFields(std::string& json) {
    lang::Synchronized guard(this, true);
    appendField(json, "state", state);
    appendField(json, "score", score);
    appendField(json, "shown", scoreDisplay ? scoreDisplay->getValue() : 0);
    appendField(json, "level", level);
    appendField(json, "timeLeft", timeLeft);
    appendField(json, "ballsToClear", ballsToClear);
    appendField(json, "chain", chain);
    appendField(json, "moveCount", board ? board->moveCount() : 0);
    if (board) {
        appendField(json, "hint",
                    "[" + std::to_string(board->hintC1()) + "," + std::to_string(board->hintH1()) + "," +
                        std::to_string(board->hintC2()) + "," + std::to_string(board->hintH2()) + "]");
    } else {
        appendField(json, "hint", "[-1,-1,-1,-1]");
    }
    appendField(json, "demo", demo ? "true" : "false");
    appendField(json, "easy", easy ? "true" : "false");
    appendField(json, "selected",
                nothingSelected ? std::string("null") : "[" + std::to_string(c1) + "," + std::to_string(h1) + "]");
    appendField(json, "columns", board ? board->columns() : 0);
    appendField(json, "halfRows", board ? board->halfRows() : 0);
    std::string cells = "[";
    for (int c = 0; board && c < board->columns(); ++c) {
        cells += c ? ",[" : "[";
        for (int h = 0; h < board->halfRows(); ++h) {
            if (h) cells += ",";
            cells += board->exists(c, h) ? std::to_string(board->cell(c, h)) : "null";
        }
        cells += "]";
    }
    appendField(json, "cells", cells + "]");
    std::string buttons = "{";
    if (playReady) {
        bool first = true;
        appendButton(buttons, first, "newGame", newGameButton.get());
        appendButton(buttons, first, "pause", pauseButton.get());
        appendButton(buttons, first, "resume", resumeButton.get());
        appendButton(buttons, first, "autoMove", autoMoveButton.get());
        appendButton(buttons, first, "instructions", instructionsButton.get());
        appendButton(buttons, first, "options", optionsButton.get());
        appendButton(buttons, first, "menu", menuButton.get());
        appendButton(buttons, first, "webLink", webLinkButton.get());
        appendButton(buttons, first, "sound", soundSwitch.get());
    }
    appendField(json, "buttons", buttons + "}");
    bool cursorShown = cursorSprite && cursorSprite->isVisible();
    appendField(json, "cursor",
                cursorShown ? "[" + std::to_string(keyCursor->column()) + "," + std::to_string(keyCursor->halfRow()) + "]"
                            : std::string("null"));
    const std::pair<const char*, ButtonSprite*> named[] = {
        {"newGame", newGameButton.get()},   {"pause", pauseButton.get()},
        {"resume", resumeButton.get()},     {"autoMove", autoMoveButton.get()},
        {"instructions", instructionsButton.get()}, {"options", optionsButton.get()},
        {"menu", menuButton.get()},         {"webLink", webLinkButton.get()},
        {"quit", quitButton.get()},         {"return", returnButton.get()},
        {"endGame", endGameButton.get()},   {"helpNext", instructions ? instructions->getNextButton() : nullptr},
        {"helpPrevious", instructions ? instructions->getPreviousButton() : nullptr},
        {"helpClose", instructions ? instructions->getCloseButton() : nullptr},
        {"clearScores", highScores ? highScores->getClearButton() : nullptr},
        {"confirmYes", confirm ? confirm->getYesButton() : nullptr},
        {"confirmNo", confirm ? confirm->getNoButton() : nullptr},
        {"sound", soundSwitch.get()}};
    std::string focus = "null";
    for (const auto& [name, button] : named)
        if (focused && button == focused) focus = std::string("\"") + name + "\"";
    if (panelShown(options.get()) && *options->focusName()) focus = std::string("\"") + options->focusName() + "\"";
    appendField(json, "focus", focus);
    // The help's page on show, -1 while it is closed.
    appendField(json, "help", panelShown(instructions.get()) ? instructions->getCurrentPage() : -1);
    appendField(json, "scores", panelShown(highScores.get()) ? "true" : "false");
    auto shownFlag = [this](Sprite* sprite) { return std::string(panelShown(sprite) ? "true" : "false"); };
    appendField(json, "banners",
                "{\"levelEnd\":" + shownFlag(levelEndBanner.get()) + ",\"timeUp\":" + shownFlag(timeUpBanner.get()) +
                    ",\"gameOver\":" + shownFlag(gameOverBanner.get()) + ",\"noMove\":" +
                    shownFlag(noMoveBanner.get()) + "}");
    appendField(json, "timeBar", shownFlag(timeBarSprite.get()));
    appendField(json, "confirm", shownFlag(confirm.get()));
    if (panelShown(confirm.get())) {
        std::string answers = "{";
        bool first = true;
        appendButton(answers, first, "yes", confirm->getYesButton());
        appendButton(answers, first, "no", confirm->getNoButton());
        appendField(json, "answers", answers + "}");
    }
    appendField(json, "sound", soundEnabled ? "true" : "false");
    appendField(json, "demoCaption", shownFlag(demoCaption.get()));
    appendField(json, "pressKey", shownFlag(pressKeySprite.get()));
}

bool SprongyCanvas::cellCenter(int c, int h, Point& out) {
    lang::Synchronized guard(this, true);
    if (!board || !playReady || !board->exists(c, h)) return false;
    SprongySprite* ball = ballSprite(h, c);
    out.x = param(21) + ball->getX() + ball->getWidth() / 2;
    out.y = param(22) + ball->getY() + ball->getHeight() / 2;
    return true;
}
