#include "engine/GameCanvas.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "engine/InputThread.h"
#include "engine/RenderThread.h"
#include "engine/Sprite.h"
#include "engine/SteadyFrameClock.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/Point.h"
#include "resources/DataFile.h"
#include "resources/ErrorMessage.h"
#include "runtime/Exception.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"
#include "window/Frame.h"
#include "window/StepHook.h"

namespace {

// Processor time used by the calling thread so far, when counted: only timing runs
// (unpaced, with a step hook) read it, and each reading is a system call, four a
// frame that a paced game would pay while nobody looks. 0 when not counted.
int64_t threadCpuMicros(bool counted)
{
    if (!counted)
        return 0;
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int64_t microsSince(std::chrono::steady_clock::time_point begin)
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - begin).count();
}

// A cleared region has no handle and stands for everything when it clips; as the area
// changed since the last paint it means nothing.
bool hasDirtyPixels(const Region& region)
{
    const platform::PixmanRegion* handle = region.getHandle();
    return handle && !handle->isEmpty();
}

int64_t areaOf(const platform::SurfaceRect& r)
{
    return static_cast<int64_t>(r.width) * r.height;
}

platform::SurfaceRect boundsOf(const platform::SurfaceRect& a, const platform::SurfaceRect& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// Every box of the dirty area costs each sprite over it a blit of its own, and the
// window a rectangle to send; a few more pixels cost less. Two boxes become the box
// around both when that adds at most an eighth of their pixels or kSmallWaste pixels.
// What lies in the wider box is painted again from the sprites, so it comes out as it was.
// An area of very many boxes (rare) is left as it is, as the pairing grows with their cube.
void widenDirtyBoxes(Region& region)
{
    constexpr int64_t kSmallWaste = 64;
    constexpr int kMostBoxes = 48;
    const platform::PixmanRegion* handle = region.getHandle();
    if (!handle || handle->rectangleCount() < 2 || handle->rectangleCount() > kMostBoxes)
        return;
    std::vector<platform::SurfaceRect> boxes = handle->rectangles();
    auto pairs = [&](size_t a, size_t b) {
        const int64_t covered = areaOf(boxes[a]) + areaOf(boxes[b]);
        return areaOf(boundsOf(boxes[a], boxes[b])) - covered <= std::max(kSmallWaste, covered / 8);
    };
    auto merge = [&](size_t into, size_t gone) {
        boxes[into] = boundsOf(boxes[into], boxes[gone]);
        boxes.erase(boxes.begin() + std::ptrdiff_t(gone));
    };
    // Always the first pair in order (by the first box, then the second) that may merge,
    // found without starting over after each merge: the boxes before i pair with none of
    // the others, so after a merge only a grown box needs looking at again, first against
    // those before it.
    bool merged = false;
    for (size_t i = 0; i < boxes.size();) {
        size_t j = i + 1;
        while (j < boxes.size() && !pairs(i, j))
            j++;
        if (j == boxes.size()) {
            i++;
            continue;
        }
        merge(i, j);
        merged = true;
        for (size_t a = 0; a < i;) {
            if (!pairs(a, i)) {
                a++;
                continue;
            }
            merge(a, i);
            i = a;
            a = 0;
        }
    }
    if (!merged)
        return;
    region.clear();
    for (const platform::SurfaceRect& box : boxes)
        region.add(box.x, box.y, box.width, box.height);
}

int64_t pixelsOf(const Region& region)
{
    const platform::PixmanRegion* handle = region.getHandle();
    if (!handle)
        return 0;
    int64_t pixels = 0;
    for (const platform::SurfaceRect& r : handle->rectangles())
        pixels += static_cast<int64_t>(r.width) * r.height;
    return pixels;
}

} // namespace

GameCanvas::GameCanvas() : frameClock(lang::make<SteadyFrameClock>()) {}

GameCanvas::~GameCanvas()
{
    // Threads that outlived a missing stop() would go on using this canvas.
    if (inputThread || renderThread)
        stop();
    setSpriteCount(0);
    releaseSounds();
    releaseNames(imageNames);
    releaseNames(soundNames);
    releaseNames(texts);
}

bool GameCanvas::instanceOf(const char* className) const
{
    return isClassName(className, "GameCanvas") || Component::instanceOf(className);
}

void GameCanvas::setSize(int width, int height)
{
    Component::setSize(width, height);
    createBackBuffer(width, height);
}

bool GameCanvas::mouseDown(Event* e, int, int)
{
    return queueMouseEvent(e);
}

bool GameCanvas::mouseUp(Event* e, int, int)
{
    return queueMouseEvent(e);
}

bool GameCanvas::mouseMove(Event* e, int, int)
{
    return queueMouseEvent(e);
}

bool GameCanvas::mouseDrag(Event* e, int, int)
{
    return queueMouseEvent(e);
}

bool GameCanvas::queueMouseEvent(Event* e)
{
    if (!started)
        return false;
    postEvent(e);
    return true;
}

bool GameCanvas::keyDown(Event*, int key)
{
    if (started && (key == 'S' || key == 's')) {
        setSoundEnabled(!soundEnabled);
        return true;
    }
    return false;
}

void GameCanvas::paint(Graphics* g)
{
    if (!started) {
        g->setColor(&getBackground());
        g->fillRect(0, 0, size().width, size().height);
        return;
    }
    lang::Synchronized guard(this, true);
    if (backBuffer)
        g->drawImage(backBuffer.get(), 0, 0);
    Rectangle exposed = g->getClipBounds();
    repaintRect(&exposed);
}

void GameCanvas::update(Graphics* g)
{
    {
        lang::Synchronized guard(this, true);
        if (!windowGraphics)
            windowGraphics = getGraphics();
        if (!backBuffer)
            createBackBuffer(size().width, size().height);
    }
    paint(g);
}

void GameCanvas::pause() {}

void GameCanvas::init(const lang::String& dir, lang::Object* ownerObject, const lang::String& fileName, int)
{
    directory = dir;
    owner = ownerObject;
    dataFileName = fileName;
}

void GameCanvas::render()
{
    present();
}

bool GameCanvas::mayRunAhead()
{
    return false;
}

std::intptr_t GameCanvas::handleMessage(const platform::Message& m)
{
    using platform::MessageId;
    if (runningAhead && (m.id == MessageId::KeyDown || m.id == MessageId::ButtonDown || m.id == MessageId::ButtonUp ||
                         m.id == MessageId::MouseMove)) {
        lang::Synchronized guard(this, true);
        if (frameClock)
            frameClock->wake();
    }
    return Component::handleMessage(m);
}

void GameCanvas::setShown(bool on)
{
    if (shown.exchange(on) == on || !on)
        return;
    // The loop may sleep for up to a second while hidden: the picture is due now.
    lang::Synchronized guard(this, true);
    if (frameClock)
        frameClock->wake();
}

bool GameCanvas::acceptResources()
{
    return false;
}

// The threads take the canvas monitor in every pass, so they are joined outside it.
void GameCanvas::stop()
{
    lang::Ref<InputThread> input;
    lang::Ref<RenderThread> frames;
    {
        lang::Synchronized guard(this, true);
        if (inputThread)
            inputThread->requestStop();
        if (renderThread)
            renderThread->requestStop();
        input = std::move(inputThread);
        frames = std::move(renderThread);
        for (int i = 0; i < sounds.length(); i++)
            stopSound(i);
        stopped = true;
        // A hidden canvas's loop may be in a long sleep.
        if (frames && frameClock)
            frameClock->wake();
    }
    if (input)
        input->join(0);
    if (frames)
        frames->join(0);
    input = nullptr;
    frames = nullptr;
    lang::Synchronized guard(this, true);
    if (windowGraphics)
        windowGraphics->dispose();
    windowGraphics = nullptr;
    if (backGraphics)
        backGraphics->dispose();
    backGraphics = nullptr;
}

void GameCanvas::destroy()
{
    if (!stopped)
        stop();
    lang::Synchronized guard(this, true);
    if (backBuffer)
        backBuffer->unload();
    backBuffer = nullptr;
}

void GameCanvas::start()
{
    lang::Synchronized guard(this, true);
    started = true;
    if (!inputThread)
        inputThread = lang::adopt(new InputThread(this));
    if (!renderThread)
        renderThread = lang::adopt(new RenderThread(this));
    stopped = false;
    repaint();
}

void GameCanvas::quit()
{
    // Closing leaves full screen too, once the frame has noted how the player left the
    // window. Nothing touches the frame after this: the window thread may destroy it.
    Component* parent = getParent();
    if (parent && parent->instanceOf("Frame"))
        static_cast<Frame*>(parent)->close();
}

void GameCanvas::leaveFullScreen()
{
    Component* parent = getParent();
    if (parent && parent->instanceOf("Frame")) {
        auto* frame = static_cast<Frame*>(parent);
        // Forced: the desktop's own display mode comes back even where windows are not allowed.
        if (frame->isFullScreen())
            frame->setFullScreen(false, true);
    }
}

// The old buffer is only released, not unloaded here: present() may still be copying it
// to the window on the render thread, and the last reference frees its pixels.
void GameCanvas::createBackBuffer(int width, int height)
{
    if (width == 0 || height == 0)
        return;
    lang::Synchronized guard(this, true);
    if (backBuffer && backBuffer->getWidth() == width && backBuffer->getHeight() == height)
        return;
    if (backGraphics)
        backGraphics->dispose();
    backGraphics = nullptr;
    backBuffer = lang::make<Image>(width, height, true);
}

void GameCanvas::setSoundEnabled(bool on)
{
    soundEnabled = on;
    if (!on) {
        for (int i = 0; i < sounds.length(); i++)
            stopSound(i);
        SoundSystem::quieten();
    }
}

void GameCanvas::playClip(AudioClip* clip)
{
    if (clip && soundEnabled)
        clip->play();
}

void GameCanvas::loopClip(AudioClip* clip)
{
    if (clip && soundEnabled)
        clip->loop();
}

void GameCanvas::playSound(int index)
{
    playClip(static_cast<AudioClip*>(sounds.get(index)));
}

void GameCanvas::loopSound(int index)
{
    loopClip(static_cast<AudioClip*>(sounds.get(index)));
}

void GameCanvas::stopClip(AudioClip* clip)
{
    if (clip)
        clip->stop();
}

void GameCanvas::stopSound(int index)
{
    stopClip(static_cast<AudioClip*>(sounds.get(index)));
}

void GameCanvas::resourcesLoaded(ImageArray*, lang::ObjectArray* clips)
{
    markDirty(nullptr);
    releaseSounds();
    if (clips) {
        sounds.setLength(clips->length());
        for (int i = 0; i < clips->length(); i++) {
            lang::Object* clip = clips->get(i);
            if (clip)
                clip->addRef();
            sounds.set(i, clip);
        }
    }
    releaseNames(imageNames);
    imageNames.setLength(0);
    releaseNames(soundNames);
    resourcesReady = true;
    // Loading the sounds opened the output device; until one plays it has nothing to do.
    SoundSystem::quieten();
}

void GameCanvas::updateSprites()
{
    lang::Synchronized guard(this, true);
    // Hidden, the first paint once shown covers the whole canvas. With the dirty region
    // all of it, each change a sprite adds below is a trivial union, where the changed
    // area built up sprite by sprite cost most of a hidden step.
    if (!shown)
        markDirty(nullptr);
    for (int i = 0; i < sprites.length(); i++) {
        SpriteBase* sprite = sprites.get(i);
        if (!sprite)
            continue;
        scratchRect = Rectangle();
        if (sprite->update(getAnimationFrame(), &scratchRect, &dirtyRegion)) {
            dirty = true;
            Sprite::accumulate(dirtyRect, scratchRect);
        }
    }
    frameCount++;
}

// Measured around the virtual call, so that a game's own frame step (its state machine,
// run before the sprites' steps) counts as logic too.
void GameCanvas::timedLogicStep()
{
    auto begin = std::chrono::steady_clock::now();
    const int64_t cpuBegin = threadCpuMicros(stepHook);
    updateSprites();
    const int64_t wall = microsSince(begin);
    const int64_t used = threadCpuMicros(stepHook) - cpuBegin;
    lang::Synchronized guard(this, true);
    stats.lastLogicMicros = wall;
    stats.lastLogicCpuMicros = used;
    stats.totalLogicMicros += wall;
}

void GameCanvas::repaintRect(const Rectangle* r)
{
    markDirty(r);
}

void GameCanvas::markDirty(const Rectangle* r)
{
    lang::Synchronized guard(this, true);
    if (r && r->width == 0)
        return;
    dirty = true;
    if (r) {
        Sprite::accumulate(dirtyRect, *r);
        dirtyRegion.add(r);
    } else {
        dirtyRect = Rectangle(0, 0, size().width, size().height);
        dirtyRegion.clear();
        dirtyRegion.add(&dirtyRect);
    }
}

lang::StringArray* GameCanvas::getSoundNames()
{
    return &soundNames;
}

lang::StringArray* GameCanvas::getImageNames()
{
    return &imageNames;
}

void GameCanvas::handleEvent() {}

void GameCanvas::paintSprites()
{
    lang::Synchronized guard(this, true);
    dirty = false;
    paintedRegion.clear();
    if (!backGraphics && backBuffer)
        backGraphics = backBuffer->getGraphics();
    if (!backGraphics)
        return;
    widenDirtyBoxes(dirtyRegion);
    stats.lastDirtyPixels = pixelsOf(dirtyRegion);
    stats.totalDirtyPixels += stats.lastDirtyPixels;
    // The region, not the rectangle, says what is to be painted: a hidden panel whose
    // children move adds their areas to the region but nothing to the rectangle, and a
    // paint without a clip would then cover every sprite that is not repainted.
    if (hasDirtyPixels(dirtyRegion)) {
        lang::Ref<Graphics> g = backGraphics->create();
        g->setColor(&getBackground());
        g->setClip(&dirtyRegion);
        if (clearDirtyArea) {
            platform::SurfaceRect all = dirtyRegion.getHandle()->extents();
            g->fillRect(all.x, all.y, all.width, all.height);
        }
        for (int i = 0; i < sprites.length(); i++) {
            SpriteBase* sprite = sprites.get(i);
            if (!sprite)
                continue;
            Rectangle area = sprite->getBounds();
            if (dirtyRegion.intersects(&area))
                sprite->paint(g.get());
        }
        g->dispose();
    }
    dirtyRect = Rectangle();
    paintedRegion.swap(dirtyRegion);
    dirtyRegion.clear();
}

void GameCanvas::readResourceList(const lang::String& dir)
{
    resourcesReady = false;
    releaseNames(imageNames);
    releaseNames(soundNames);
    releaseNames(texts);
    dataUsable = true;
    try {
        DataFile::read(dir, dataFileName, imageNames, soundNames, gameParams, texts);
    } catch (lang::Exception* e) {
        lang::String message = e->toString();
        e->release();
        refuseData(message.c_str());
    }
}

void GameCanvas::refuseData(const std::string& why)
{
    dataUsable = false;
    // Through the program's one message box, which says a text it has shown once
    // only: a missing archive is told by the first reader that finds it so.
    ErrorMessage::show(ErrorMessage::kGameTitle, why.c_str());
}

// Only the dirty area is painted, and the copy to the window is clipped to it. The copy
// runs outside the canvas monitor, on a reference of its own to the back buffer.
void GameCanvas::present()
{
    // Hidden, the canvas is all dirty: the first paint once shown covers all of it.
    if (!dirty || !shown)
        return;
    auto begin = std::chrono::steady_clock::now();
    const int64_t cpuBegin = threadCpuMicros(stepHook);
    lang::Ref<Graphics> g;
    lang::Ref<Image> picture;
    {
        lang::Synchronized guard(this, true);
        if (!windowGraphics)
            return;
        paintSprites();
        // Nothing to copy when the frame changed nothing visible (see paintSprites).
        if (hasDirtyPixels(paintedRegion)) {
            g = windowGraphics->create();
            g->setClip(&paintedRegion);
            picture = backBuffer;
        }
    }
    if (!g)
        return;
    if (picture)
        g->drawImage(picture.get(), 0, 0);
    g->dispose();
    lang::Synchronized guard(this, true);
    stats.lastPaintMicros = microsSince(begin);
    stats.lastPaintCpuMicros = threadCpuMicros(stepHook) - cpuBegin;
    stats.totalPaintMicros += stats.lastPaintMicros;
    stats.paints++;
}

void GameCanvas::postEvent(Event* e)
{
    if (!e || !started || stopped)
        return;
    lang::Synchronized guard(&inputQueue, true);
    if (stopped)
        return;
    inputQueue.addElement(e);
    inputQueue.notifyAll();
}

void GameCanvas::setSpriteCount(int count)
{
    lang::Synchronized guard(this, true);
    for (int i = count; i < sprites.length(); i++) {
        if (SpriteBase* sprite = sprites.get(i))
            sprite->release();
    }
    sprites.setLength(count);
}

int GameCanvas::getSpriteCount()
{
    lang::Synchronized guard(this, true);
    return sprites.length();
}

void GameCanvas::setSprite(int index, SpriteBase* sprite)
{
    lang::Synchronized guard(this, true);
    SpriteBase* old = sprites.get(index);
    if (sprite)
        sprite->addRef();
    sprites.set(index, sprite);
    if (old)
        old->release();
}

SpriteBase* GameCanvas::getSprite(int index)
{
    lang::Synchronized guard(this, true);
    return sprites.get(index);
}

lang::Ref<Image> GameCanvas::getBackBuffer()
{
    lang::Synchronized guard(this, true);
    return backBuffer;
}

FrameStats GameCanvas::getFrameStats()
{
    lang::Synchronized guard(this, true);
    return stats;
}

void GameCanvas::setStepHook(StepHook* hook)
{
    lang::Synchronized guard(this, true);
    stepHook = hook;
}

StepHook* GameCanvas::getStepHook()
{
    lang::Synchronized guard(this, true);
    return stepHook;
}

void GameCanvas::setFrameClock(FrameClock* clock)
{
    lang::Synchronized guard(this, true);
    frameClock = clock;
}

void GameCanvas::notePace(int64_t slack, bool skippedPaint)
{
    lang::Synchronized guard(this, true);
    stats.lastLateness = slack;
    if (skippedPaint)
        stats.skippedPaints++;
}

void GameCanvas::appendDumpFields(std::string&) {}

bool GameCanvas::cellCenter(int, int, Point&)
{
    return false;
}

void GameCanvas::waitInputIdle(const std::atomic<bool>& stopRequested)
{
    lang::Synchronized guard(&inputQueue, true);
    while (!stopRequested && (inputQueue.size() > 0 || !inputIdle))
        inputQueue.wait(kIdlePoll);
}

void GameCanvas::releaseSounds()
{
    for (int i = 0; i < sounds.length(); i++) {
        if (lang::Object* clip = sounds.get(i))
            clip->release();
    }
    sounds.setLength(0);
}

void GameCanvas::releaseNames(lang::StringArray& names)
{
    for (int i = 0; i < names.length(); i++) {
        if (lang::String* name = names.get(i)) {
            name->release();
            names.set(i, nullptr);
        }
    }
}
