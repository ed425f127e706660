/*
 * Runs the windows and their message loop over SDL, on one State that the static methods share.
 * start() opens the video and the queue and records its thread as the main one; onMainThread()
 * then decides which calls act, are posted or do nothing. SDL events, timer ticks and posts meet
 * in the queue, next() takes them out ahead of paints, and dispatch() hands them through the tree
 * to the window's handler. What was drawn reaches the screen when next() has neither a message nor
 * a paint left. The tree's mutex covers changes to window fields that other threads read.
 */
#include "platform/WindowSystem.h"

#include "platform/ActivityCounts.h"
#include "platform/MessageQueue.h"
#include "platform/SdlEventTranslator.h"
#include "platform/SdlVideo.h"
#include "platform/Window.h"
#include "platform/WindowTree.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The window system's parts for the run; the main thread owns them.
struct State {
    // Atomic because onMainThread() reads it on whatever thread calls.
    std::atomic<bool> started{false};
    std::thread::id mainThread;
    SdlVideo video;
    WindowTree tree;
    MessageQueue queue;
    // Is made from tree and queue, so it must stay declared below them: members are initialised in
    // this order.
    SdlEventTranslator translator{tree, queue};
    std::unique_ptr<CursorHandle> arrow;
    std::string lastError;
};

State gState;

Window* find(WindowId id)
{
    return gState.tree.find(id);
}

// What a top-level window shows on the screen: its SDL window and the client
// buffer it shows, made as the run's settings say. The buffer tells the main
// thread when a drawing thread changed it.
struct ScreenSide {
    std::unique_ptr<SdlPresenter> presenter;
    std::shared_ptr<Surface> buffer;
};

// Fills out for create() and resize(). On false, error tells which half failed, a missing buffer
// before a presenter that is not ok, and the caller drops out as a whole.
bool makeScreenSide(ScreenSide& out, int x, int y, int width, int height, int scale, bool topmost,
                    std::string& error)
{
    out.presenter = std::make_unique<SdlPresenter>(x, y, width, height, scale, topmost, gState.video.presentPath(),
                                                   &gState.video.fallback());
    out.buffer = Surface::create(width, height);
    if (!out.presenter->ok() || !out.buffer) {
        error = out.buffer ? out.presenter->error() : "not enough memory for a window";
        return false;
    }
    out.presenter->setScaleMode(gState.video.scaleMode());
    out.presenter->setVerbose(gState.video.verbose());
    out.buffer->setTrackDamage(true);
    // From here on a change to the buffer can wake the message loop, which then presents it.
    out.buffer->setDamageListener(&WindowSystem::bufferChanged);
    return true;
}

// Goes over the whole tree but acts on top-level windows only: children have neither presenter nor
// buffer, as they draw into an area of their top-level window's buffer.
void presentAll()
{
    for (auto& [id, w] : gState.tree.windows()) {
        if (!w->presenter || !w->buffer)
            continue;
        if (gState.video.headless()) {
            // Nobody looks: the buffer is all there is, and its damage is only let go.
            w->presenter->discard(*w->buffer);
            continue;
        }
        if (!w->visible || w->presenter->minimised()) {
            // Nobody sees it: showing the window again draws all of it.
            w->presenter->discard(*w->buffer);
            // The damage was just let go, so a minimised window keeps the flag to be drawn in full
            // once it is back. A hidden one needs no flag, since show() sets it.
            w->needsPresent = w->visible;
            continue;
        }
        if (w->presenter->present(*w->buffer, w->needsPresent))
            ActivityCounts::countPresent();
        w->needsPresent = false;
    }
}

// The next message: what SDL's events gave, else a paint, else (after showing
// what changed) a wait for more when wait is set.
bool next(Message& out, bool wait)
{
    for (;;) {
        if (gState.queue.take(out))
            return true;
        SDL_Event e;
        // A read may put no message, one or several into the queue, so the loop goes back to
        // take() instead of returning here.
        if (MessageQueue::Read read = gState.queue.poll(e); read != MessageQueue::Read::Nothing) {
            if (read == MessageQueue::Read::Sdl)
                gState.translator.translate(e);
            continue;
        }
        if (gState.tree.nextPaint(out))
            return true;
        // Reached only with no message and no paint waiting, so the results of several paints go
        // to the screen together.
        presentAll();
        if (!wait)
            return false;
        // Another outcome than an SDL event, such as the wake from bufferChanged(), just starts
        // the next round, which ends at presentAll() again if nothing else came.
        if (gState.queue.wait(e) == MessageQueue::Read::Sdl)
            gState.translator.translate(e);
    }
}

// Runs on SDL's timer thread, so it touches no window and only posts; the handler gets the tick
// later on the main thread.
Uint32 timerTick(Uint32 interval, void* param)
{
    auto packed = reinterpret_cast<std::uintptr_t>(param);
    Message m = Message::make(MessageId::Timer, WindowId(packed >> 32));
    m.key = int(packed & 0xFFFFFFFFu);
    WindowSystem::post(m);
    // SDL calls again after the interval returned here; 0 would end the timer.
    return interval;
}

} // namespace

bool WindowSystem::start(const Options& options, std::string& error)
{
    // A second start keeps the running system and ignores the new options.
    if (gState.started)
        return true;
    if (!gState.video.open(options, error))
        return false;
    gState.queue.open(gState.video.invisible());
    gState.mainThread = std::this_thread::get_id();
    gState.arrow = std::make_unique<CursorHandle>(CursorHandle::Shape::Arrow);
    // Set last: onMainThread() tests started before it reads mainThread, so no thread compares
    // against an id still being written.
    gState.started = true;
    return true;
}

void WindowSystem::stop()
{
    if (!gState.started)
        return;
    // destroy() and send() act only while started is set, so the windows go before it is cleared.
    // Each pass takes begin() afresh, because destroying a window also removes its children from
    // the map.
    while (!gState.tree.empty())
        destroy(gState.tree.windows().begin()->first);
    // Nothing is posted from here on; the timer thread is gone once its subsystem is.
    gState.queue.stopPosting();
    gState.started = false;
    SdlVideo::closeTimers();
    gState.queue.close();
    // The cursor is let go while SDL's video is still open.
    gState.arrow.reset();
    gState.tree.forget();
    gState.translator.reset();
    SdlVideo::close();
}

// The words must match exactly, in lower case; for another word path keeps its value.
bool WindowSystem::parsePresentPath(const std::string& name, PresentPath& path)
{
    if (name == "auto")
        path = PresentPath::Automatic;
    else if (name == "gpu")
        path = PresentPath::Renderer;
    else if (name == "surface")
        path = PresentPath::Surface;
    else
        return false;
    return true;
}

const std::string& WindowSystem::presentDescription()
{
    return gState.video.presentDescription();
}

const std::string& WindowSystem::lastError()
{
    return gState.lastError;
}

bool WindowSystem::started()
{
    return gState.started;
}

bool WindowSystem::headless()
{
    return gState.video.headless();
}

bool WindowSystem::scaleChosen()
{
    return gState.video.scaleChosen();
}

bool WindowSystem::scaleModeChosen()
{
    return gState.video.scaleModeChosen();
}

int WindowSystem::largestScale()
{
    return SdlVideo::largestScale();
}

// False on every thread before start() and after stop(), so the calls guarded by it do nothing
// then.
bool WindowSystem::onMainThread()
{
    return gState.started && std::this_thread::get_id() == gState.mainThread;
}

SurfaceRect WindowSystem::workArea()
{
    return SdlVideo::workArea();
}

int WindowSystem::screenBitsPerPixel()
{
    return SdlVideo::screenBitsPerPixel();
}

WindowId WindowSystem::create(WindowHandler* handler, WindowId parent, const SurfaceRect& bounds, bool topmost)
{
    if (!onMainThread() || bounds.empty())
        return 0;
    gState.lastError.clear();
    // The id is only read here; add() counts it up, so a window that fails before that uses none.
    auto w = std::make_unique<Window>(gState.tree.nextId(), parent, handler, bounds);
    if (!parent) {
        // The client area stays centred where asked, however big the scale makes the window.
        SurfaceRect work = workArea();
        int s = gState.video.scale();
        // At scale 2, a client area 640 wide asked for at x 400 becomes 1280 wide and starts at
        // 400 - 320 = 80. Asked for at x 100 it would start at -220, so max() moves it to the work
        // area's edge.
        int x = std::max(work.x, bounds.x - (bounds.width * s - bounds.width) / 2);
        int y = std::max(work.y, bounds.y - (bounds.height * s - bounds.height) / 2);
        ScreenSide side;
        if (!makeScreenSide(side, x, y, bounds.width, bounds.height, s, topmost, gState.lastError))
            return 0;
        w->presenter = std::move(side.presenter);
        w->buffer = std::move(side.buffer);
        w->presenter->pointer(w->mouseX, w->mouseY);
    }
    WindowId id = w->id;
    // Fails when parent names no window. The new window is then deleted without its handler having
    // had a message, and lastError stays empty.
    if (!gState.tree.add(std::move(w)))
        return 0;
    Message m = Message::make(MessageId::Create, id);
    m.x = bounds.x;
    m.y = bounds.y;
    m.width = bounds.width;
    m.height = bounds.height;
    // Sent only now because send() finds the handler through the tree. The id was copied earlier,
    // as w has been moved away.
    send(m);
    return id;
}

// Goes down the tree depth first: for a parent P with a child C the messages are Destroy to P,
// Destroy to C, FinalDestroy to C, FinalDestroy to P.
void WindowSystem::destroy(WindowId id)
{
    if (!onMainThread())
        return;
    Window* w = find(id);
    if (!w || w->destroying)
        return;
    // Set before the handler is told, so that a handler calling destroy() for the same window
    // while it handles Destroy returns at once.
    w->destroying = true;
    send(Message::make(MessageId::Destroy, id));
    // A copy, because each child's removal erases its id from w->children during the loop.
    std::vector<WindowId> children = w->children;
    for (WindowId c : children)
        destroy(c);
    // The timers stop before the queue drops this window's messages below, so ticks already posted
    // are dropped with the rest.
    for (auto& [timerId, sdlTimer] : w->timers)
        SDL_RemoveTimer(sdlTimer);
    // Asked before remove(), which clears the capture.
    bool captured = gState.tree.capture() == id;
    std::unique_ptr<Window> gone = gState.tree.remove(id);
    // The window goes without being told it lost the capture: it is told it is gone.
    if (captured)
        SDL_CaptureMouse(SDL_FALSE);
    gState.queue.drop(id);
    // Called directly, since send() no longer finds the id. gone keeps the Window alive until the
    // handler returns.
    gone->handler->handleMessage(Message::make(MessageId::FinalDestroy, id));
}

void WindowSystem::move(WindowId id, int x, int y)
{
    if (!onMainThread())
        return;
    Window* w = find(id);
    if (!w)
        return;
    if (w->presenter) {
        // The client area's place, for a window of whatever size it has: the same centre.
        int width = 0, height = 0;
        w->presenter->windowSize(width, height);
        // The same centring as in create(), but without the limit to the work area: a window 1280
        // wide over a client width of 640, moved to x 400, goes to 80. In full screen only the
        // bounds are recorded.
        if (!w->fullScreen)
            w->presenter->move(x - (width - w->bounds.width) / 2, y - (height - w->bounds.height) / 2);
    } else if (Window* p = find(w->parent); p && w->visible) {
        // The parent repaints the place the child leaves, so this must come before the bounds
        // change.
        p->invalidate(w->bounds, true);
    }
    {
        // Other threads read the bounds under this mutex in clientBuffer(). The block ends before
        // the messages go out, because a handler may call methods that lock it again.
        std::lock_guard<std::mutex> hold(gState.tree.mutex());
        w->bounds.x = x;
        w->bounds.y = y;
    }
    if (!w->presenter && w->visible)
        invalidate(id, nullptr, true);
    Message m = Message::make(MessageId::Move, id);
    m.x = x;
    m.y = y;
    send(m);
    send(Message::make(MessageId::PositionChanged, id));
}

// A scale of 0 or less changes nothing, and one above the largest that fits is cut down to it.
void WindowSystem::setScale(WindowId id, int scale)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (w && w->presenter && scale > 0)
        w->presenter->setScale(std::min(scale, largestScale()));
}

void WindowSystem::setScaleMode(WindowId id, ScaleMode mode)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (!w || !w->presenter)
        return;
    // Kept for the run as well, because makeScreenSide() gives this mode to each presenter it
    // makes, also the one resize() puts in place.
    gState.video.setScaleMode(mode);
    // toSdlWindow() maps coordinates through the presenter on other threads, so the mapping must
    // not change in the middle of that.
    std::lock_guard<std::mutex> hold(gState.tree.mutex());
    w->presenter->setScaleMode(mode);
    w->needsPresent = true;
}

int WindowSystem::windowedScale(WindowId id)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    return w && w->presenter ? w->presenter->windowedScale() : 0;
}

void WindowSystem::setWindowSize(WindowId id, int width, int height)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (w && w->presenter)
        w->presenter->setWindowSize(width, height, workArea());
}

bool WindowSystem::windowSize(WindowId id, int& width, int& height)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (!w || !w->presenter)
        return false;
    w->presenter->windowSize(width, height);
    return true;
}

ScaleMode WindowSystem::screenDefaultMode()
{
    return SdlVideo::screenDefaultMode();
}

void WindowSystem::resize(WindowId id, int width, int height)
{
    if (!onMainThread() || width <= 0 || height <= 0)
        return;
    Window* w = find(id);
    // The same size again sends no Size message and makes no new SDL window.
    if (!w || (w->bounds.width == width && w->bounds.height == height))
        return;
    if (w->presenter) {
        // A new SDL window of the new size takes the old one's place; the old one
        // stays when the new one cannot be made.
        ScreenSide side;
        // Kept local: lastError speaks of create() only.
        std::string error;
        if (!makeScreenSide(side, w->bounds.x, w->bounds.y, width, height, w->presenter->scale(), false, error))
            return;
        side.presenter->show(w->visible);
        // Presenter and buffer change together under the lock. A drawing thread that still holds
        // the old buffer keeps it alive by its shared_ptr, but has to ask clientBuffer() again to
        // reach the new one.
        std::lock_guard<std::mutex> hold(gState.tree.mutex());
        w->presenter = std::move(side.presenter);
        w->buffer = std::move(side.buffer);
    } else if (Window* p = find(w->parent); p && w->visible) {
        p->invalidate(w->bounds, true);
    }
    {
        // The lock above ended with its block; one thread must not lock a std::mutex twice.
        std::lock_guard<std::mutex> hold(gState.tree.mutex());
        w->bounds.width = width;
        w->bounds.height = height;
    }
    invalidate(id, nullptr, true);
    Message m = Message::make(MessageId::Size, id);
    m.width = width;
    m.height = height;
    send(m);
}

void WindowSystem::setTitle(WindowId id, const std::string& title)
{
    if (Window* w = onMainThread() ? find(id) : nullptr; w && w->presenter)
        w->presenter->setTitle(title);
}

void WindowSystem::setIcon(WindowId id, const Surface& icon)
{
    if (Window* w = onMainThread() ? find(id) : nullptr; w && w->presenter)
        w->presenter->setIcon(icon);
}

void WindowSystem::setFullScreen(WindowId id, bool on)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (!w || !w->presenter)
        return;
    // While this is set, move() leaves the SDL window where it is.
    w->fullScreen = on;
    std::lock_guard<std::mutex> hold(gState.tree.mutex());
    w->presenter->setFullScreen(on);
    w->needsPresent = true;
}

void WindowSystem::setTopmost(WindowId id, bool on)
{
    if (Window* w = onMainThread() ? find(id) : nullptr; w && w->presenter)
        w->presenter->setTopmost(on);
}

void WindowSystem::minimise(WindowId id)
{
    if (Window* w = onMainThread() ? find(id) : nullptr; w && w->presenter)
        w->presenter->minimise();
}

void WindowSystem::restore(WindowId id)
{
    if (Window* w = onMainThread() ? find(id) : nullptr; w && w->presenter)
        w->presenter->restore();
}

bool WindowSystem::minimised(WindowId id)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    return w && w->presenter && w->presenter->minimised();
}

// Null stands for the arrow made in start().
void WindowSystem::showCursor(const CursorHandle* cursor)
{
    if (onMainThread())
        (cursor ? cursor : gState.arrow.get())->show();
}

WindowId WindowSystem::setFocus(WindowId id)
{
    return onMainThread() ? gState.tree.setFocus(id) : 0;
}

WindowId WindowSystem::focus()
{
    return gState.tree.focus();
}

void WindowSystem::setCapture(WindowId id)
{
    if (!onMainThread() || !find(id))
        return;
    // The tree answers 0 when the window already had the capture, so taking it twice sends
    // nothing. The new owner is in place before the old one hears of it, so capture() asked in
    // that handler gives the new window.
    if (WindowId old = gState.tree.setCapture(id))
        send(Message::make(MessageId::CaptureLost, old));
    // Without a display server that can capture (offscreen), SDL's automatic
    // capture during a press still reports positions outside the window.
    SDL_CaptureMouse(SDL_TRUE);
}

void WindowSystem::releaseCapture()
{
    if (!onMainThread() || !gState.tree.capture())
        return;
    WindowId old = gState.tree.releaseCapture();
    SDL_CaptureMouse(SDL_FALSE);
    // Sent after the capture is cleared, so the handler can take it again.
    send(Message::make(MessageId::CaptureLost, old));
}

WindowId WindowSystem::capture()
{
    return gState.tree.capture();
}

void WindowSystem::setTimer(WindowId id, int timerId, int ms)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (!w || ms <= 0)
        return;
    // Setting a timer id again replaces its timer, so that only one period runs. If SDL_AddTimer
    // then fails, the window has no timer of this id.
    killTimer(id, timerId);
    // SDL passes on one pointer, so both ids share it, the window in the upper 32 bits: window 3
    // and timer 7 travel as 0x300000007, which timerTick() takes apart. The cast to uint32_t keeps
    // a negative timer id out of the window's half.
    auto packed = (std::uintptr_t(id) << 32) | std::uint32_t(timerId);
    SDL_TimerID t = SDL_AddTimer(Uint32(ms), timerTick, reinterpret_cast<void*>(packed));
    if (t)
        w->timers[timerId] = t;
}

// Leaves the queue alone, so a tick posted before the call can still arrive.
void WindowSystem::killTimer(WindowId id, int timerId)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (!w)
        return;
    if (auto it = w->timers.find(timerId); it != w->timers.end()) {
        SDL_RemoveTimer(it->second);
        w->timers.erase(it);
    }
}

void WindowSystem::show(WindowId id, bool visible)
{
    if (!onMainThread()) {
        // From another thread this returns before the window changes; visible() gives the old
        // answer until the main thread has run the call.
        call([id, visible] { show(id, visible); });
        return;
    }
    Window* w = find(id);
    if (!w || w->visible == visible)
        return;
    {
        std::lock_guard<std::mutex> hold(gState.tree.mutex());
        w->visible = visible;
    }
    if (w->presenter) {
        w->presenter->show(visible);
        w->needsPresent = visible;
    } else if (Window* p = find(w->parent); p && !visible) {
        // A child that goes uncovers its parent, which has to paint that area again.
        p->invalidate(w->bounds, true);
    }
    if (visible)
        w->invalidate({0, 0, w->bounds.width, w->bounds.height}, true);
}

bool WindowSystem::visible(WindowId id)
{
    return gState.tree.visible(id);
}

void WindowSystem::invalidate(WindowId id, const SurfaceRect* area, bool erase)
{
    if (!onMainThread()) {
        // The caller's rectangle may be gone when the main thread runs the call, so it is copied.
        // Whether area was null is kept apart, because null means the whole client area and an
        // empty rectangle does not.
        SurfaceRect copy = area ? *area : SurfaceRect{};
        bool whole = area == nullptr;
        call([id, copy, whole, erase] { invalidate(id, whole ? nullptr : &copy, erase); });
        return;
    }
    if (Window* w = find(id))
        w->invalidate(area ? *area : SurfaceRect{0, 0, w->bounds.width, w->bounds.height}, erase);
}

bool WindowSystem::post(const Message& message)
{
    return gState.queue.post(message);
}

void WindowSystem::postQuit(int exitCode)
{
    Message m = Message::make(MessageId::Quit, 0);
    // The exit code travels in key, where the loop's owner finds it after getMessage() answered
    // false.
    m.key = exitCode;
    post(m);
}

bool WindowSystem::call(std::function<void()> work)
{
    return gState.queue.call(std::move(work));
}

bool WindowSystem::mousePosition(WindowId id, int& x, int& y)
{
    return gState.tree.mousePosition(id, x, y);
}

std::shared_ptr<Surface> WindowSystem::clientBuffer(WindowId id, SurfaceRect& area)
{
    return gState.tree.clientBuffer(id, area);
}

bool WindowSystem::toSdlWindow(WindowId id, int clientX, int clientY, std::uint32_t& sdlId, int& windowX,
                               int& windowY)
{
    std::lock_guard<std::mutex> hold(gState.tree.mutex());
    int ox, oy;
    Window* top = gState.tree.topLevel(id, ox, oy);
    if (!top || !top->presenter)
        return false;
    sdlId = top->presenter->sdlId();
    // The child's offset leads to top-level client coordinates first: (5, 6) in a child at (100,
    // 50) is (105, 56), which the presenter then maps to its window.
    top->presenter->toWindow(clientX + ox, clientY + oy, windowX, windowY);
    return true;
}

// The main thread needs no wake, as next() presents before it waits. Another thread may draw
// during that wait, so the wait has to end for the change to show.
void WindowSystem::bufferChanged()
{
    if (!onMainThread())
        gState.queue.wake();
}

bool WindowSystem::getMessage(Message& out)
{
    if (!onMainThread()) {
        // Gives a loop on the wrong thread a reason to end instead of an unfilled message.
        out = Message::make(MessageId::Quit, 0);
        return false;
    }
    next(out, true);
    return out.id != MessageId::Quit;
}

// Unlike getMessage() this answers true for Quit, so the caller has to look at the id. Finding
// nothing still presents, so a loop built on it keeps the screen up to date.
bool WindowSystem::peekMessage(Message& out)
{
    return onMainThread() && next(out, false);
}

void WindowSystem::dispatch(const Message& message)
{
    switch (message.id) {
    case MessageId::Quit:
        return;
    case MessageId::Paint:
        // The background goes first, so that Paint draws over it. If the handler destroys the
        // window while erasing, the second send finds no window and does nothing.
        if (message.erase) {
            Message erase = message;
            erase.id = MessageId::EraseBackground;
            send(erase);
        }
        send(message);
        return;
    case MessageId::SetCursor:
        // 0 means the handler set no cursor; a window that is gone gives 0 too, and the arrow
        // shows.
        if (send(message) == 0)
            showCursor(nullptr);
        return;
    default:
        send(message);
    }
}

// Runs the handler inside this call, ahead of everything still queued; 0 also stands for an
// unknown window.
std::intptr_t WindowSystem::send(const Message& message)
{
    return onMainThread() ? gState.tree.send(message) : 0;
}

} // namespace platform
