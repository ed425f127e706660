/*
 * Joins the window system's calls to the parts of the game. init checks the data file and makes
 * the board, resourcesLoaded builds the screen and sets playReady, and before that frames and
 * input do not reach play. From then on a frame step, an event or a key goes to the flow, the
 * input or the automation with the monitor held, and showPlay then brings the screen into line
 * with the play state. A kept game is checked and offered after loading, taken from the store when
 * continued, and written when the canvas stops.
 */
#include "game/SprongyCanvas.h"

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "game/Board.h"
#include "platform/Clock.h"
#include "platform/GameController.h"
#include "resources/DataFile.h"
#include "runtime/ObjectArray.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"
#include "store/Setting.h"
#include "store/User.h"
#include "window/Cursor.h"
#include "window/Event.h"

#include <cstdio>

SprongyCanvas::SprongyCanvas() { randomGenerator.setSeed(static_cast<int>(platform::Clock::ticks())); }

SprongyCanvas::SprongyCanvas(int seed) { randomGenerator.setSeed(seed); }

SprongyCanvas::~SprongyCanvas() = default;

bool SprongyCanvas::instanceOf(const char* className) const {
    return isClassName(className, "SprongyCanvas") || GameCanvas::instanceOf(className);
}

bool SprongyCanvas::acceptResources() { return true; }

// The owner is cast only after it answers to the name User. With no owner or another kind the
// result is null, and callers then fall back to defaults or leave the kept game alone.
User* SprongyCanvas::user() {
    lang::Object* store = owner.get();
    return store && store->instanceOf("User") ? static_cast<User*>(store) : nullptr;
}

// The early returns leave the view without a board, which is how resourcesLoaded knows that there
// is nothing to play.
void SprongyCanvas::init(const lang::String& dir, lang::Object* storeOwner, const lang::String& fileName, int unused) {
    lang::Synchronized guard(this, true);
    GameCanvas::init(dir, storeOwner, fileName, unused);
    // Here because the frame initialises the canvas on the window system's own thread.
    platform::GameController::start();
    setSpriteCount(PlayScreen::kSpriteCount);
    readResourceList(dir);
    // An earlier board goes before the new data is judged, so that it cannot stand in for one that
    // is refused.
    view.dropBoard();
    if (!dataUsable) return;
    // An empty answer means that the data can be played; other text is the reason handed to
    // refuseData.
    const std::string problem =
        DataFile::unplayable(DataFile::pathOf(dir, dataFileName), imageNames, soundNames, gameParams);
    if (!problem.empty()) {
        refuseData(problem);
        return;
    }
    // Taken only after the check, since the board, the time limit and the cursor are all made from
    // these numbers.
    layout = PlayLayout(gameParams);
    int columns = layout.value(PlayLayout::kColumns);
    int halfRows = layout.value(PlayLayout::kHalfRows);
    flow.state().setTimeLimit(layout.value(PlayLayout::kTimePerLevel));
    view.makeBoard(columns, halfRows, layout.value(PlayLayout::kKindLimit));
    input.makeCursor(columns, halfRows);
}

void SprongyCanvas::destroy() {
    GameCanvas::destroy();
    platform::GameController::stop();
}

void SprongyCanvas::resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) {
    lang::Synchronized guard(this, true);
    // Without a board the images and clips go to the base class alone, and no play screen is built
    // from them.
    if (!view.board()) {
        GameCanvas::resourcesLoaded(images, clips);
        return;
    }
    User* store = user();
    screen.build({*this, store, &gameParams, &texts}, images, clips);
    // Without a settings store both music and effects play at 255.
    int musicVolume = store ? SoundSystem::storedVolume(store->get(settings::kMusicVolume)) : 255;
    // A music slot may hold no clip; it is then passed over.
    for (int music : {PlayLayout::kFirstMusic, PlayLayout::kLaterMusic})
        if (auto* clip = static_cast<AudioClip*>(clips->get(music))) clip->setVolume(musicVolume);
    SoundSystem::setEffectsVolume(store ? SoundSystem::storedVolume(store->get(settings::kEffectsVolume)) : 255);
    clearDirtyArea = false;
    // Must be set before showPlay below, which does nothing while it is false.
    playReady = true;

    GameCanvas::resourcesLoaded(images, clips);
    flow.loaded();
    offerKeptGame();
    showPlay();
}

// Only checks the kept entries: `take` is false, so the frame count read here goes no further. An
// entry that fails the check is removed, so that the next run does not meet it again.
void SprongyCanvas::offerKeptGame() {
    User* store = user();
    const SavedGame::Entries kept = store ? store->readGroup(SavedGame::kPrefix) : SavedGame::Entries();
    if (kept.empty()) return;
    int frame = 0;
    const std::string why = SavedGame::read(kept, gameParts(), frame, false);
    if (!why.empty()) {
        std::fprintf(stderr, "sprongle: the game kept from an earlier run is dropped: it is %s\n", why.c_str());
        store->removeGroup(SavedGame::kPrefix);
        return;
    }
    // Without the button's picture it waits for a run that has one.
    flow.state().offerKeptGame(screen.continueButton != nullptr);
}

// Takes the entries out of the store and puts the game into the parts. If they then fail to read,
// they are not put back and play stays as it was.
void SprongyCanvas::continueKeptGame() {
    User* store = user();
    if (!store || !play().keptGameOffered()) return;
    // Withdrawn before the store is asked; it comes back only if nothing could be taken while the
    // entries are still there.
    flow.state().offerKeptGame(false);
    const SavedGame::Entries kept = store->takeGroup(SavedGame::kPrefix);
    if (kept.empty()) {
        // Another copy of the game took it first, or holds the store: then it stays offered.
        std::fprintf(stderr, "sprongle: the game kept from an earlier run could not be taken from the settings store\n");
        flow.state().offerKeptGame(!store->readGroup(SavedGame::kPrefix).empty());
        return;
    }
    int frame = getAnimationFrame();
    // Checked anew, because the entries taken now need not be the ones that were checked at
    // loading.
    const std::string why = SavedGame::read(kept, gameParts(), frame, true);
    if (!why.empty()) {
        std::fprintf(stderr, "sprongle: the game kept from an earlier run is dropped: it is %s\n", why.c_str());
        return;
    }
    // The frame count belongs to the canvas, not to the parts, so it is set separately and only
    // after a successful read.
    setAnimationFrame(frame);
    flow.continued();
    markDirty(nullptr);
}

// Does nothing unless the game was offered, so one held back for want of the button's picture
// stays in the store.
void SprongyCanvas::dropKeptGame() {
    User* store = user();
    if (!store || !play().keptGameOffered()) return;
    flow.state().offerKeptGame(false);
    store->removeGroup(SavedGame::kPrefix);
}

void SprongyCanvas::stop() {
    GameCanvas::stop();
    // The frames and the input have stopped: the game stands still as it was left.
    lang::Synchronized guard(this, true);
    User* store = user();
    // Returning here leaves whatever the store already holds untouched, such as an earlier game
    // still waiting to be continued.
    if (!playReady || !store || leftGameKept || !play().keepable()) return;
    store->replaceGroup(SavedGame::kPrefix, SavedGame::write(gameParts(), getAnimationFrame()), "the game left during play");
    leftGameKept = true;
}

void SprongyCanvas::showPlay() {
    if (playReady) screen.show(flow.state(), input.cursorShown(), soundOn());
}

void SprongyCanvas::updateSprites() {
    lang::Synchronized guard(this, true);
    if (playReady) {
        // Play steps before the base class updates the sprites, so that update already works with
        // what this step changed.
        flow.step();
        showPlay();
    }
    GameCanvas::updateSprites();
}

void SprongyCanvas::startGame(bool demoGame) {
    lang::Synchronized guard(this, true);
    if (!playReady) return;
    flow.startGame(demoGame);
    showPlay();
}

void SprongyCanvas::endGame(bool record) {
    lang::Synchronized guard(this, true);
    if (!playReady) return;
    flow.endGame(record);
    showPlay();
}

bool SprongyCanvas::mayRunAhead() {
    lang::Synchronized guard(this, true);
    return playReady && (play().state() == PlayState::kPaused || play().state() == PlayState::kTitle);
}

void SprongyCanvas::pause() {
    lang::Synchronized guard(this, true);
    // The flow has only a toggle, so play must be running before it is called.
    if (!playReady || !play().playing()) return;
    flow.togglePause();
    showPlay();
}

void SprongyCanvas::handleEvent() {
    lang::Synchronized guard(this, true);
    Event* e = currentEvent.get();
    if (!e || !playReady) return;
    // Action events carry the messages posted by postAction and go to the automation; the rest is
    // treated as the player's input.
    if (e->id == Event::ACTION_EVENT)
        automation.onAction(e);
    else
        input.handleEvent(e);
    showPlay();
}

bool SprongyCanvas::keyDown(Event* e, int key) {
    if (!started) return false;
    lang::Synchronized guard(this, true);
    // Until play is ready the base class handles keys; afterwards the input alone decides whether
    // a key was used.
    if (!playReady) return GameCanvas::keyDown(e, key);
    const bool used = input.keyDown(e, key);
    showPlay();
    return used;
}

void SprongyCanvas::appendDumpFields(std::string& json) {
    lang::Synchronized guard(this, true);
    automation.appendDumpFields(json, playReady);
}

bool SprongyCanvas::cellCenter(int c, int h, Point& out) {
    lang::Synchronized guard(this, true);
    // When play is not ready the answer is false and `out` is left unset.
    return playReady && automation.cellCenter(c, h, out);
}

void SprongyCanvas::playEffect(int sound) { playSound(sound); }

void SprongyCanvas::loopMusic(int sound) { loopSound(sound); }

void SprongyCanvas::stopMusic(int sound) { stopSound(sound); }

bool SprongyCanvas::soundOn() const { return soundEnabled; }

void SprongyCanvas::switchSound() { setSoundEnabled(!soundEnabled); }

// The text travels as an event and comes back through handleEvent, rather than being acted on
// within this call.
void SprongyCanvas::postAction(const char* text) {
    auto message = lang::make<Event>(this, Event::ACTION_EVENT, lang::make<lang::String>(text).get());
    postEvent(message.get());
}

// Posts a press and then a release at the same point, with click counts 1 and 0, so a posted click
// takes the same path as other mouse events.
void SprongyCanvas::postClick(int x, int y) {
    for (int id : {Event::MOUSE_DOWN, Event::MOUSE_UP}) {
        auto e = lang::make<Event>(this, id, this);
        e->x = x;
        e->y = y;
        e->clickCount = id == Event::MOUSE_DOWN ? 1 : 0;
        postEvent(e.get());
    }
}

void SprongyCanvas::takeFocus() { requestFocus(); }

void SprongyCanvas::showHandCursor(bool hand) { setCursor(hand ? Cursor::hand : Cursor::arrow); }

void SprongyCanvas::makeWayForBrowser() { leaveFullScreen(); }

bool SprongyCanvas::easyChosen() {
    User* store = user();
    // Only a stored 1 means easy; without a store the answer is false.
    return store && store->get(settings::kEasy) == 1;
}

void SprongyCanvas::quitGame() { quit(); }
