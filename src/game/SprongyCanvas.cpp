#include "game/SprongyCanvas.h"

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "game/Board.h"
#include "game/KeyCursor.h"
#include "platform/Clock.h"
#include "platform/GameController.h"
#include "resources/DataFile.h"
#include "runtime/ObjectArray.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"
#include "store/Setting.h"
#include "store/User.h"

using enum SprongyCanvas::State;

SprongyCanvas::SprongyCanvas() { randomGenerator.setSeed(static_cast<int>(platform::Clock::ticks())); }

SprongyCanvas::SprongyCanvas(int seed) { randomGenerator.setSeed(seed); }

SprongyCanvas::~SprongyCanvas() = default;

bool SprongyCanvas::instanceOf(const char* className) const {
    return isClassName(className, "SprongyCanvas") || GameCanvas::instanceOf(className);
}

bool SprongyCanvas::acceptResources() { return true; }

User* SprongyCanvas::user() {
    lang::Object* store = owner.get();
    return store && store->instanceOf("User") ? static_cast<User*>(store) : nullptr;
}

void SprongyCanvas::init(const lang::String& dir, lang::Object* storeOwner, const lang::String& fileName, int unused) {
    lang::Synchronized guard(this, true);
    GameCanvas::init(dir, storeOwner, fileName, unused);
    // Here because the frame initialises the canvas on the window system's own thread.
    platform::GameController::start();
    setSpriteCount(PlayScreen::kSpriteCount);
    readResourceList(dir);
    board.reset();
    if (!dataUsable) return;
    const std::string problem =
        DataFile::unplayable(DataFile::pathOf(dir, dataFileName), imageNames, soundNames, gameParams);
    if (!problem.empty()) {
        refuseData(problem);
        return;
    }
    layout = PlayLayout(gameParams);
    int columns = layout.value(PlayLayout::kColumns);
    int halfRows = layout.value(PlayLayout::kHalfRows);
    view.kindLimit = layout.value(PlayLayout::kKindLimit);
    view.kindSpan = view.kindLimit;
    flow.timeLimit = layout.value(PlayLayout::kTimePerLevel);
    board = std::make_unique<Board>(columns, halfRows, view.kindLimit);
    input.keyCursor = std::make_unique<KeyCursor>(columns, halfRows);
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
    screen.build(images, clips);
    flow.state = kTitle;
    User* store = user();
    flow.easy = store && store->get(settings::kEasy) == 1;
    int musicVolume = store ? SoundSystem::storedVolume(store->get(settings::kMusicVolume)) : 255;
    for (int music : {PlayLayout::kFirstMusic, PlayLayout::kLaterMusic})
        if (auto* clip = static_cast<AudioClip*>(clips->get(music))) clip->setVolume(musicVolume);
    SoundSystem::setEffectsVolume(store ? SoundSystem::storedVolume(store->get(settings::kEffectsVolume)) : 255);
    clearDirtyArea = false;
    flow.musicIndex = PlayLayout::kFirstMusic;
    flow.drawTimeBar();
    playReady = true;

    GameCanvas::resourcesLoaded(images, clips);
    flow.endGame(false);
    // The first demo comes 100 frames after loading, later ones 400 frames after a game.
    flow.idleFrames = 300;
}

void SprongyCanvas::updateSprites() {
    lang::Synchronized guard(this, true);
    if (playReady) {
        flow.step();
        input.syncCursor();
        flow.syncCaptions();
    }
    GameCanvas::updateSprites();
}

void SprongyCanvas::startGame(bool demoGame) { flow.startGame(demoGame); }

void SprongyCanvas::endGame(bool record) { flow.endGame(record); }

bool SprongyCanvas::mayRunAhead() {
    lang::Synchronized guard(this, true);
    return playReady && (flow.state == kPaused || flow.state == kTitle);
}

void SprongyCanvas::pause() {
    lang::Synchronized guard(this, true);
    if (playReady && !flow.demo && GameFlow::isRunning(flow.state)) flow.togglePause();
}

void SprongyCanvas::handleEvent() { input.handleEvent(); }

bool SprongyCanvas::keyDown(Event* e, int key) {
    if (!started) return false;
    lang::Synchronized guard(this, true);
    if (!playReady) return GameCanvas::keyDown(e, key);
    return input.keyDown(e, key);
}

void SprongyCanvas::appendDumpFields(std::string& json) { automation.appendDumpFields(json); }

bool SprongyCanvas::cellCenter(int c, int h, Point& out) { return automation.cellCenter(c, h, out); }
