#pragma once

#include <atomic>
#include <string>

#include "engine/FrameClock.h"
#include "engine/SpriteArray.h"
#include "graphics/Rectangle.h"
#include "graphics/Region.h"
#include "runtime/IntArray.h"
#include "runtime/ObjectArray.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/StringArray.h"
#include "runtime/Vector.h"
#include "window/Component.h"
#include "window/FrameStats.h"
#include "window/LoaderCanvas.h"

class AudioClip;
class Event;
class Graphics;
class Image;
class ImageArray;
class InputThread;
class Point;
class RenderThread;
class SpriteBase;
class StepHook;

// The component a game runs on. It owns the sprites that make up the picture, an
// off-screen back buffer into which only the changed area is repainted, the sound clips
// and a queue of mouse events. Its render thread runs the logic step and the paint every
// frameInterval ms; its input thread hands the queued events to handleEvent one at a
// time, so game logic never runs on the window thread.
//
// Locks: the canvas monitor guards the sprite list, every sprite in it, the dirty area,
// the flags and the drawing contexts; sprites have no locks of their own, so game code
// calls into them only with the monitor held (handleEvent runs with it held). The input
// queue has its own monitor, never held together with the canvas monitor while waiting.
class GameCanvas : public Component, public LoaderCanvas {
public:
    GameCanvas();
    ~GameCanvas() override;

    bool instanceOf(const char* className) const override;

    // Component's, then a back buffer of the same size.
    void setSize(int width, int height) override;
    // Queued for the input thread once the canvas has started; answered false before.
    bool mouseDown(Event* e, int x, int y) override;
    bool mouseUp(Event* e, int x, int y) override;
    bool mouseMove(Event* e, int x, int y) override;
    bool mouseDrag(Event* e, int x, int y) override;
    // S switches the sound on and off once started. Keys are never queued.
    bool keyDown(Event* e, int key) override;
    // Window thread: the background before the start, the back buffer afterwards.
    void paint(Graphics* g) override;
    void update(Graphics* g) override;

    // Called when the main window is minimised; the game pauses its play here.
    void pause() override;
    // Keeps the folder, the owner (counted) and the data file name; the last argument is
    // not used. The game reads the data file here.
    void init(const lang::String& directory, lang::Object* owner, const lang::String& dataFileName,
              int unused) override;
    // Puts the changed part of the picture on screen; called by the render thread.
    virtual void render();
    // Asked by the loader once the images are in; false makes it close the window.
    bool acceptResources() override;
    // Stops both threads (joining them; the input thread may take up to 3 s) and the sounds.
    void stop() override;
    // stop() unless stopped, then drops the back buffer.
    void destroy() override;
    void start() override;
    void quit() override;
    virtual void leaveFullScreen();
    // A new cleared back buffer unless one of this size exists; a size of 0 does nothing.
    virtual void createBackBuffer(int width, int height);
    virtual void setSoundEnabled(bool on);
    virtual void playClip(AudioClip* clip);
    virtual void loopClip(AudioClip* clip);
    virtual void playSound(int index);
    virtual void loopSound(int index);
    virtual void stopClip(AudioClip* clip);
    virtual void stopSound(int index);
    // The clips are kept (counted) as sounds; the name lists are emptied.
    void resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) override;
    // One logic step of every sprite; adds 1 to the frame count.
    virtual void updateSprites();
    // The count the sprites' animations are stepped with: the frame count, unless a game
    // carried over from another run has it go on from where that run's count stood.
    int getAnimationFrame() const { return frameCount + animationShift; }
    void setAnimationFrame(int frame) { animationShift = frame - frameCount; }
    virtual void repaintRect(const Rectangle* r);
    // Adds r to the dirty area; null makes the whole canvas dirty, a zero width nothing.
    virtual void markDirty(const Rectangle* r);
    lang::StringArray* getSoundNames() override;
    lang::StringArray* getImageNames() override;
    // Handles currentEvent, which may be null, on the input thread, with the canvas
    // monitor held. Nothing here.
    virtual void handleEvent();
    // Repaints the dirty area into the back buffer.
    virtual void paintSprites();
    // Reads the four lists of the data file's head; a failure is shown in a message box
    // and the data counts as unusable.
    virtual void readResourceList(const lang::String& directory);
    // Paints and copies the dirty area to the window, when there is one.
    virtual void present();

    // Appends a mouse event to the input queue unless the canvas is not running.
    void postEvent(Event* e);

    // The sprite list, drawn from index 0 up. Slots hold a counted reference and may be null.
    void setSpriteCount(int count);
    int getSpriteCount();
    void setSprite(int index, SpriteBase* sprite);
    SpriteBase* getSprite(int index);

    bool isSoundEnabled() const { return soundEnabled; }
    // Whether anyone can see the picture: a minimised window's is not painted, and its
    // frame loop wakes once a second instead of every frame. Shown again, the next
    // paint, at once, brings it up to date.
    void setShown(bool shown) override;
    bool isShown() const override { return shown; }
    // Whether the frame loop may take logic steps ahead of time while nothing changes on
    // screen (RenderThread::runAhead): a game says so where its picture is all there is
    // and no clock of play runs, as in a pause. Not by default.
    virtual bool mayRunAhead();
    // A player's key, click or pointer move wakes a frame loop that runs ahead.
    std::intptr_t handleMessage(const platform::Message& message) override;
    bool isStarted() const { return started; }
    bool isStopped() const { return stopped; }

    // What the loading frame asks besides the operations above.
    Component* canvasComponent() override { return this; }
    bool isResourcesReady() const override { return resourcesReady; }
    bool hasUsableData() const override { return dataUsable; }

    // For scripted runs and timing runs.
    int getFrameCount() const override { return frameCount; }
    lang::Ref<Image> getBackBuffer() override;
    FrameStats getFrameStats() override;
    // Before start: with a hook the frame loop runs unpaced, step by step (see StepHook).
    void setStepHook(StepHook* hook) override;
    // Before start: the clock that paces the frame loop.
    void setFrameClock(FrameClock* clock);
    FrameClock* getFrameClock() { return frameClock.get(); }
    // Adds the game's fields to a dump, each as ,"name":value.
    void appendDumpFields(std::string& json) override;
    // The window position of the centre of cell (c, h); false when there is none.
    bool cellCenter(int c, int h, Point& out) override;

protected:
    friend class InputThread;
    friend class RenderThread;

    // The unpaced frame loop waits here until the input thread has nothing left to do.
    void waitInputIdle(const std::atomic<bool>& stopRequested);
    StepHook* getStepHook();
    // The frame loop's logic step: updateSprites, timed for the frame figures.
    void timedLogicStep();
    // The frame loop's account of one pass: how late it ran and whether it left the paint out.
    void notePace(int64_t slack, bool skippedPaint);

    std::atomic<bool> soundEnabled{true};
    lang::Vector inputQueue{10};
    lang::Ref<Event> currentEvent;
    Rectangle scratchRect;
    lang::Ref<Graphics> windowGraphics;
    lang::Ref<Graphics> backGraphics;
    int frameInterval = 40;
    bool frameSkipping = true;
    lang::Ref<Image> backBuffer;
    std::atomic<bool> dirty{false};
    SpriteArray sprites;
    Rectangle dirtyRect;
    Region dirtyRegion;
    // What the last paint covered, the dirty area with its boxes widened: what present()
    // then copies to the window.
    Region paintedRegion;
    std::atomic<int> frameCount{0};
    // Guarded by the canvas monitor.
    int animationShift = 0;
    lang::Ref<InputThread> inputThread;
    lang::Ref<RenderThread> renderThread;
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> shown{true};
    // Set by the frame loop while it runs ahead.
    std::atomic<bool> runningAhead{false};
    lang::ObjectArray sounds;
    lang::String directory;
    lang::String dataFileName;
    lang::Ref<lang::Object> owner;
    lang::IntArray gameParams;
    lang::StringArray imageNames;
    lang::StringArray soundNames;
    lang::StringArray texts;
    bool clearDirtyArea = true;
    bool resourcesReady = false;
    std::atomic<bool> dataUsable{true};

    // The data file read, but the game cannot be built from it: says why in the data
    // file's message box, and the loader will not start the game.
    void refuseData(const std::string& why);

private:
    // How often the unpaced frame loop looks at its stop request while it waits (ms).
    static constexpr int kIdlePoll = 100;

    bool queueMouseEvent(Event* e);
    void releaseSounds();
    void releaseNames(lang::StringArray& names);

    // Guarded by the monitor of inputQueue: the input thread has handled everything queued
    // and waits for more.
    bool inputIdle = false;
    StepHook* stepHook = nullptr;
    lang::Ref<FrameClock> frameClock;
    FrameStats stats;
};
