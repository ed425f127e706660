#include "platform/WindowSystem.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SdlKeys.h"
#include "platform/Window.h"
#include "platform/WindowScale.h"
#include "platform/XErrorGuard.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <algorithm>

namespace platform {

namespace {

// What an SDL user event of ours carries.
enum PostKind { kPostMessage = 0, kPostCall = 1, kPostWake = 2 };

struct State {
    std::atomic<bool> started{false};
    bool headless = false;
    int scale = 1;
    bool scaleChosen = false;
    ScaleMode scaleMode = ScaleMode::Sharp;
    bool scaleModeChosen = false;
    PresentPath presentPath = PresentPath::Surface;
    std::string presentDescription;
    std::thread::id mainThread;
    Uint32 eventType = 0;

    // Guards the window table for the calls other threads make; the main thread
    // changes the table only while holding it.
    std::mutex mutex;
    std::map<WindowId, std::unique_ptr<Window>> windows;
    WindowId nextId = 1;

    WindowId focus = 0;
    WindowId capture = 0;
    bool leftDown = false;
    bool rightDown = false;
    std::unique_ptr<CursorHandle> arrow;

    // Messages made from one SDL event, handed out before the next is read.
    std::deque<Message> pending;
    std::atomic<bool> wakePosted{false};
    std::string lastError;

    // SDL cannot sleep in its wait without a display (it polls every
    // millisecond), so then the loop sleeps here until an event is added.
    bool ownWait = false;
    std::mutex arrivalLock;
    std::condition_variable arrival;
    bool arrived = false;
};

State gState;

Window* find(WindowId id)
{
    auto it = gState.windows.find(id);
    return it == gState.windows.end() ? nullptr : it->second.get();
}

// The top-level window of a window, and the window's offset in its client area.
Window* topLevel(WindowId id, int& offsetX, int& offsetY)
{
    offsetX = offsetY = 0;
    Window* w = find(id);
    while (w && w->parent) {
        offsetX += w->bounds.x;
        offsetY += w->bounds.y;
        w = find(w->parent);
    }
    return w;
}

Window* bySdlId(Uint32 sdlId)
{
    for (auto& [id, w] : gState.windows)
        if (w->presenter && w->presenter->sdlId() == sdlId)
            return w.get();
    return nullptr;
}

bool push(PostKind kind, void* data)
{
    if (!gState.started)
        return false;
    SDL_Event e{};
    e.type = gState.eventType;
    e.user.code = kind;
    e.user.data1 = data;
    return SDL_PushEvent(&e) == 1;
}

Message make(MessageId id, WindowId window)
{
    Message m;
    m.id = id;
    m.window = window;
    m.time = Clock::ticks();
    return m;
}

// The deepest visible window at a point of a window's client area; x and y
// become that window's client coordinates.
WindowId hit(Window* w, int& x, int& y)
{
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = find(*it);
        if (c && c->visible && x >= c->bounds.x && x < c->bounds.right() && y >= c->bounds.y &&
            y < c->bounds.bottom()) {
            x -= c->bounds.x;
            y -= c->bounds.y;
            return hit(c, x, y);
        }
    }
    return w->id;
}

void queueMouse(MessageId id, Window* top, int windowX, int windowY, bool right)
{
    int cx = 0, cy = 0;
    top->presenter->toClient(windowX, windowY, cx, cy);
    {
        std::lock_guard<std::mutex> hold(gState.mutex);
        top->mouseX = cx;
        top->mouseY = cy;
    }
    WindowId target;
    if (gState.capture) {
        int ox = 0, oy = 0;
        Window* captureTop = topLevel(gState.capture, ox, oy);
        target = gState.capture;
        if (captureTop != top)
            return;
        cx -= ox;
        cy -= oy;
    } else {
        target = hit(top, cx, cy);
        if (id == MessageId::MouseMove) {
            Message c = make(MessageId::SetCursor, target);
            c.flag = true;
            gState.pending.push_back(c);
        }
    }
    Message m = make(id, target);
    m.x = cx;
    m.y = cy;
    m.right = right;
    m.left = gState.leftDown;
    if (id == MessageId::MouseMove)
        m.right = gState.rightDown;
    gState.pending.push_back(m);
}

WindowId keyTarget(Window* top)
{
    int ox, oy;
    if (gState.focus && topLevel(gState.focus, ox, oy) == top)
        return gState.focus;
    return top->id;
}

void translateWindowEvent(const SDL_WindowEvent& e)
{
    Window* top = bySdlId(e.windowID);
    if (!top)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        std::lock_guard<std::mutex> hold(gState.mutex);
        top->presenter->resized();
        top->needsPresent = true;
        break;
    }
    case SDL_WINDOWEVENT_MOVED: {
        Message m = make(MessageId::Move, top->id);
        m.x = top->bounds.x = e.data1;
        m.y = top->bounds.y = e.data2;
        gState.pending.push_back(m);
        gState.pending.push_back(make(MessageId::PositionChanged, top->id));
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        gState.pending.push_back(make(MessageId::PositionChanged, top->id));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The game has no bigger windowed size: the request is the frame's to answer.
        // (Some window managers call a full-screen window maximised; that one is left alone.)
        if (!top->fullScreen) {
            top->presenter->restore();
            gState.pending.push_back(make(MessageId::Maximize, top->id));
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        Message m = make(MessageId::Activate, top->id);
        m.flag = true;
        gState.pending.push_back(m);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        int ox, oy;
        if (gState.capture && topLevel(gState.capture, ox, oy) == top)
            WindowSystem::releaseCapture();
        gState.leftDown = gState.rightDown = false;
        gState.pending.push_back(make(MessageId::Activate, top->id));
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        gState.pending.push_back(make(MessageId::CloseRequest, top->id));
        break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: {
        // No motion comes while the pointer is elsewhere: ask where it went.
        std::lock_guard<std::mutex> hold(gState.mutex);
        top->presenter->pointer(top->mouseX, top->mouseY);
        break;
    }
    default:
        break;
    }
}

void translateKey(const SDL_KeyboardEvent& e)
{
    Window* top = bySdlId(e.windowID);
    if (!top && gState.windows.size() == 1)
        top = gState.windows.begin()->second.get();
    if (!top || !top->presenter)
        return;
    SDL_Keycode sym = e.keysym.sym;
    Uint16 mod = e.keysym.mod;
    if (e.type == SDL_KEYUP) {
        int vk = SdlKeys::virtualKey(sym);
        if (vk) {
            Message m = make(MessageId::KeyUp, keyTarget(top));
            m.key = vk;
            gState.pending.push_back(m);
        }
        return;
    }
    int text = -1;
    if (SdlKeys::givesText(sym, mod)) {
        // The layout's character arrives as the text event right behind the press.
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            text = SdlKeys::textCode(next.text.text);
        }
    }
    Message m = make(MessageId::KeyDown, keyTarget(top));
    m.key = SdlKeys::pressCode(sym, mod, text);
    gState.pending.push_back(m);
}

void translate(SDL_Event& e)
{

    if (e.type == gState.eventType) {
        if (e.user.code == kPostMessage) {
            auto* m = static_cast<Message*>(e.user.data1);
            gState.pending.push_back(*m);
            delete m;
        } else if (e.user.code == kPostCall) {
            auto* work = static_cast<std::function<void()>*>(e.user.data1);
            (*work)();
            delete work;
        } else {
            gState.wakePosted = false;
        }
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        // An interrupt or the session ending: close every window the normal way.
        for (auto& [id, w] : gState.windows)
            if (!w->parent)
                gState.pending.push_back(make(MessageId::CloseRequest, id));
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(e.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
            break;
        Window* top = bySdlId(e.button.windowID);
        if (!top)
            break;
        bool right = e.button.button == SDL_BUTTON_RIGHT;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        (right ? gState.rightDown : gState.leftDown) = down;
        queueMouse(down ? MessageId::ButtonDown : MessageId::ButtonUp, top, e.button.x, e.button.y, right);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (Window* top = bySdlId(e.motion.windowID))
            queueMouse(MessageId::MouseMove, top, e.motion.x, e.motion.y, false);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(e.key);
        break;
    default:
        break;
    }
}

// The first visible window (parents before children) with something to paint.
bool nextPaint(Window* w, Message& out)
{
    if (!w->visible)
        return false;
    if (!w->invalid.empty()) {
        out = make(MessageId::Paint, w->id);
        out.x = w->invalid.x;
        out.y = w->invalid.y;
        out.width = w->invalid.width;
        out.height = w->invalid.height;
        out.erase = w->eraseInvalid;
        // Children lie on top of their parent: what the parent paints over, they paint again.
        for (WindowId c : w->children) {
            Window* child = find(c);
            if (child && child->visible)
                child->invalidate({w->invalid.x - child->bounds.x, w->invalid.y - child->bounds.y,
                                   w->invalid.width, w->invalid.height},
                                  w->eraseInvalid);
        }
        w->invalid = {};
        w->eraseInvalid = false;
        return true;
    }
    for (WindowId c : w->children)
        if (Window* child = find(c); child && nextPaint(child, out))
            return true;
    return false;
}

void presentAll()
{
    for (auto& [id, w] : gState.windows) {
        if (!w->presenter || !w->buffer)
            continue;
        if (gState.headless) {
            // Nobody looks: the buffer is all there is, and its damage is only let go.
            w->presenter->discard(*w->buffer);
            continue;
        }
        if (!w->visible) {
            // Showing the window again draws all of it.
            w->presenter->discard(*w->buffer);
            continue;
        }
        w->presenter->present(*w->buffer, w->needsPresent);
        w->needsPresent = false;
    }
}

// Called by SDL on the adding thread for every event pushed.
int noteArrival(void*, SDL_Event* e)
{
    // SDL marks the end of each polling pass with an event of its own.
    if (e->type == SDL_POLLSENTINEL)
        return 1;
    std::lock_guard<std::mutex> hold(gState.arrivalLock);
    gState.arrived = true;
    gState.arrival.notify_one();
    return 1;
}

void waitForArrival()
{
    // The safety limit covers events SDL adds itself, which pass no watch.
    std::unique_lock<std::mutex> hold(gState.arrivalLock);
    gState.arrival.wait_for(hold, std::chrono::milliseconds(100), [] { return gState.arrived; });
    gState.arrived = false;
}

bool next(Message& out, bool wait)
{
    for (;;) {
        if (!gState.pending.empty()) {
            out = gState.pending.front();
            gState.pending.pop_front();
            return true;
        }
        SDL_Event e;
        // A polling pass of SDL ends at the events queued when it began; what
        // was posted since waits behind, and is taken here.
        if (SDL_PollEvent(&e) || SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            translate(e);
            continue;
        }
        for (auto& [id, w] : gState.windows)
            if (!w->parent && nextPaint(w.get(), out))
                return true;
        presentAll();
        if (!wait)
            return false;
        if (gState.ownWait)
            waitForArrival();
        else if (SDL_WaitEvent(&e))
            translate(e);
    }
}

// How windows will reach the screen: what was asked for (the option, else
// SPRONGLE_PRESENT), else what suits this machine's renderer.
bool choosePresentPath(PresentPath asked, std::string& error)
{
    const char* from = "--present";
    if (asked == PresentPath::Automatic) {
        const char* env = SDL_getenv("SPRONGLE_PRESENT");
        from = "SPRONGLE_PRESENT";
        if (env && *env && !WindowSystem::parsePresentPath(env, asked)) {
            error = std::string("SPRONGLE_PRESENT is '") + env + "'; it takes auto, gpu or surface";
            return false;
        }
    }
    if (gState.headless) {
        gState.presentPath = PresentPath::Surface;
        gState.presentDescription = "none (headless)";
    } else if (asked == PresentPath::Automatic) {
        gState.presentPath = SdlPresenter::choose(gState.presentDescription);
    } else {
        gState.presentPath = asked;
        gState.presentDescription = std::string(asked == PresentPath::Renderer ? "the renderer, whole picture"
                                                                                : "changed rectangles through the "
                                                                                  "window surface") +
                                    " (asked for by " + from + ")";
    }
    // The window surface must be the display's own, not a texture of a renderer
    // that SDL would otherwise put behind it and present whole.
    if (gState.presentPath == PresentPath::Surface)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}

Uint32 timerTick(Uint32 interval, void* param)
{
    auto packed = reinterpret_cast<std::uintptr_t>(param);
    Message m = make(MessageId::Timer, WindowId(packed >> 32));
    m.key = int(packed & 0xFFFFFFFFu);
    WindowSystem::post(m);
    return interval;
}

} // namespace

bool WindowSystem::start(const Options& options, std::string& error)
{
    if (gState.started)
        return true;
    gState.headless = options.headless;
    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Nothing is shown: the plain software renderer does, without loading a GL stack.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        MessageBox::setHeadless(true);
    }
    // Closing the last window is the game's to handle, through its close request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The first click on an inactive window is a click in the game, as a person expects.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!options.headless)
        XErrorGuard::install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("cannot open the display (") + SDL_GetError() + "); --headless runs without one";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (!options.headless) {
        // Without a display SDL falls back to drawing nowhere; a player would
        // see nothing at all. Only a driver asked for by name may do that.
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
            // A display that is named but cannot be reached (a server gone or
            // refusing) is a different trouble from none at all: say which.
            const char* x11 = SDL_getenv("DISPLAY");
            const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
            if ((x11 && *x11) || (wayland && *wayland))
                error = std::string("cannot open the display (DISPLAY=") + (x11 ? x11 : "") +
                        ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + "); --headless runs without one";
            else
                error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); --headless runs "
                        "without one";
            return false;
        }
    }
    if (!choosePresentPath(options.present, error)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    gState.ownWait = invisible;
    if (gState.ownWait)
        SDL_AddEventWatch(&noteArrival, nullptr);
    gState.eventType = SDL_RegisterEvents(1);
    gState.mainThread = std::this_thread::get_id();
    gState.arrow = std::make_unique<CursorHandle>(CursorHandle::Shape::Arrow);
    gState.scale = options.scale;
    gState.scaleChosen = options.scale > 0;
    if (gState.scale <= 0)
        gState.scale = options.headless ? 1 : largestScale();
    gState.scaleModeChosen = options.scaleMode.has_value();
    if (options.scaleMode) {
        gState.scaleMode = *options.scaleMode;
    } else {
        SDL_Rect screen{0, 0, 640, 480};
        SDL_GetDisplayBounds(0, &screen);
        gState.scaleMode = WindowScale(640, 480).defaultMode(screen.w, screen.h);
    }
    gState.started = true;
    return true;
}

void WindowSystem::stop()
{
    if (!gState.started)
        return;
    while (!gState.windows.empty())
        destroy(gState.windows.begin()->first);
    // Nothing is posted from here on; the timer thread is gone once its subsystem is.
    gState.started = false;
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    // Free what posted events still carry.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, gState.eventType, gState.eventType) == 1) {
        if (e.user.code == kPostMessage)
            delete static_cast<Message*>(e.user.data1);
        else if (e.user.code == kPostCall)
            delete static_cast<std::function<void()>*>(e.user.data1);
    }
    gState.pending.clear();
    if (gState.ownWait)
        SDL_DelEventWatch(&noteArrival, nullptr);
    gState.arrow.reset();
    gState.focus = gState.capture = 0;
    gState.leftDown = gState.rightDown = false;
    gState.wakePosted = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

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
    return gState.presentDescription;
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
    return gState.headless;
}

bool WindowSystem::scaleChosen()
{
    return gState.scaleChosen;
}

bool WindowSystem::scaleModeChosen()
{
    return gState.scaleModeChosen;
}

int WindowSystem::largestScale()
{
    SurfaceRect work = workArea();
    return WindowScale(640, 480).largestFit(work.width, work.height);
}

bool WindowSystem::onMainThread()
{
    return gState.started && std::this_thread::get_id() == gState.mainThread;
}

SurfaceRect WindowSystem::workArea()
{
    SDL_Rect r{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0)
        SDL_GetDisplayBounds(0, &r);
    return {r.x, r.y, r.w, r.h};
}

int WindowSystem::screenBitsPerPixel()
{
    // Bytes per pixel, not colour bits: a desktop of 24 colour bits keeps its
    // pixels in 32 bits, which is what a 32-bit screen meant to the game.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 32;
    return SDL_BYTESPERPIXEL(mode.format) * 8;
}

WindowId WindowSystem::create(WindowHandler* handler, WindowId parent, const SurfaceRect& bounds, bool topmost)
{
    if (!onMainThread() || bounds.empty())
        return 0;
    gState.lastError.clear();
    auto w = std::make_unique<Window>(gState.nextId, parent, handler, bounds);
    if (parent) {
        Window* p = find(parent);
        if (!p)
            return 0;
        p->children.push_back(w->id);
    } else {
        // The client area stays centred where asked, however big the scale makes the window.
        SurfaceRect work = workArea();
        int s = gState.scale;
        int x = std::max(work.x, bounds.x - (bounds.width * s - bounds.width) / 2);
        int y = std::max(work.y, bounds.y - (bounds.height * s - bounds.height) / 2);
        w->presenter =
            std::make_unique<SdlPresenter>(x, y, bounds.width, bounds.height, s, topmost, gState.presentPath);
        w->buffer = Surface::create(bounds.width, bounds.height);
        if (!w->presenter->ok() || !w->buffer) {
            gState.lastError = w->buffer ? w->presenter->error() : "not enough memory for a window";
            return 0;
        }
        w->presenter->setScaleMode(gState.scaleMode);
        w->buffer->setTrackDamage(true);
        w->buffer->setDamageListener(&WindowSystem::bufferChanged);
        w->presenter->pointer(w->mouseX, w->mouseY);
    }
    WindowId id = gState.nextId++;
    {
        std::lock_guard<std::mutex> hold(gState.mutex);
        gState.windows[id] = std::move(w);
    }
    Message m = make(MessageId::Create, id);
    m.x = bounds.x;
    m.y = bounds.y;
    m.width = bounds.width;
    m.height = bounds.height;
    send(m);
    return id;
}

void WindowSystem::destroy(WindowId id)
{
    if (!onMainThread())
        return;
    Window* w = find(id);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    send(make(MessageId::Destroy, id));
    std::vector<WindowId> children = w->children;
    for (WindowId c : children)
        destroy(c);
    for (auto& [timerId, sdlTimer] : w->timers)
        SDL_RemoveTimer(sdlTimer);
    if (gState.capture == id) {
        gState.capture = 0;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (gState.focus == id)
        gState.focus = 0;
    if (Window* p = find(w->parent)) {
        std::erase(p->children, id);
        if (w->visible)
            p->invalidate(w->bounds, true);
    }
    std::unique_ptr<Window> gone;
    {
        std::lock_guard<std::mutex> hold(gState.mutex);
        gone = std::move(gState.windows[id]);
        gState.windows.erase(id);
    }
    std::erase_if(gState.pending, [id](const Message& m) { return m.window == id && m.id != MessageId::Quit; });
    gone->handler->handleMessage(make(MessageId::FinalDestroy, id));
}

void WindowSystem::move(WindowId id, int x, int y)
{
    if (!onMainThread())
        return;
    Window* w = find(id);
    if (!w)
        return;
    if (w->presenter) {
        int s = w->presenter->scale();
        if (!w->fullScreen)
            w->presenter->move(x - (w->bounds.width * s - w->bounds.width) / 2,
                               y - (w->bounds.height * s - w->bounds.height) / 2);
    } else if (Window* p = find(w->parent); p && w->visible) {
        p->invalidate(w->bounds, true);
    }
    {
        std::lock_guard<std::mutex> hold(gState.mutex);
        w->bounds.x = x;
        w->bounds.y = y;
    }
    if (!w->presenter && w->visible)
        invalidate(id, nullptr, true);
    Message m = make(MessageId::Move, id);
    m.x = x;
    m.y = y;
    send(m);
    send(make(MessageId::PositionChanged, id));
}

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
    gState.scaleMode = mode;
    std::lock_guard<std::mutex> hold(gState.mutex);
    w->presenter->setScaleMode(mode);
    w->needsPresent = true;
}

int WindowSystem::windowedScale(WindowId id)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    return w && w->presenter ? w->presenter->windowedScale() : 0;
}

void WindowSystem::resize(WindowId id, int width, int height)
{
    if (!onMainThread() || width <= 0 || height <= 0)
        return;
    Window* w = find(id);
    if (!w || (w->bounds.width == width && w->bounds.height == height))
        return;
    if (w->presenter) {
        auto presenter = std::make_unique<SdlPresenter>(w->bounds.x, w->bounds.y, width, height,
                                                        w->presenter->scale(), false, gState.presentPath);
        auto buffer = Surface::create(width, height);
        if (!presenter->ok() || !buffer)
            return;
        presenter->setScaleMode(gState.scaleMode);
        buffer->setTrackDamage(true);
        buffer->setDamageListener(&WindowSystem::bufferChanged);
        presenter->show(w->visible);
        std::lock_guard<std::mutex> hold(gState.mutex);
        w->presenter = std::move(presenter);
        w->buffer = std::move(buffer);
    } else if (Window* p = find(w->parent); p && w->visible) {
        p->invalidate(w->bounds, true);
    }
    {
        std::lock_guard<std::mutex> hold(gState.mutex);
        w->bounds.width = width;
        w->bounds.height = height;
    }
    invalidate(id, nullptr, true);
    Message m = make(MessageId::Size, id);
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
    w->fullScreen = on;
    std::lock_guard<std::mutex> hold(gState.mutex);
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

bool WindowSystem::minimised(WindowId id)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    return w && w->presenter && w->presenter->minimised();
}

void WindowSystem::showCursor(const CursorHandle* cursor)
{
    if (onMainThread())
        (cursor ? cursor : gState.arrow.get())->show();
}

WindowId WindowSystem::setFocus(WindowId id)
{
    if (!onMainThread() || !find(id))
        return 0;
    return std::exchange(gState.focus, id);
}

WindowId WindowSystem::focus()
{
    return gState.focus;
}

void WindowSystem::setCapture(WindowId id)
{
    if (!onMainThread() || !find(id))
        return;
    WindowId old = std::exchange(gState.capture, id);
    if (old && old != id)
        send(make(MessageId::CaptureLost, old));
    // Without a display server that can capture (offscreen), SDL's automatic
    // capture during a press still reports positions outside the window.
    SDL_CaptureMouse(SDL_TRUE);
}

void WindowSystem::releaseCapture()
{
    if (!onMainThread() || !gState.capture)
        return;
    WindowId old = std::exchange(gState.capture, 0);
    SDL_CaptureMouse(SDL_FALSE);
    send(make(MessageId::CaptureLost, old));
}

WindowId WindowSystem::capture()
{
    return gState.capture;
}

void WindowSystem::setTimer(WindowId id, int timerId, int ms)
{
    Window* w = onMainThread() ? find(id) : nullptr;
    if (!w || ms <= 0)
        return;
    killTimer(id, timerId);
    auto packed = (std::uintptr_t(id) << 32) | std::uint32_t(timerId);
    SDL_TimerID t = SDL_AddTimer(Uint32(ms), timerTick, reinterpret_cast<void*>(packed));
    if (t)
        w->timers[timerId] = t;
}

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
        call([id, visible] { show(id, visible); });
        return;
    }
    Window* w = find(id);
    if (!w || w->visible == visible)
        return;
    {
        std::lock_guard<std::mutex> hold(gState.mutex);
        w->visible = visible;
    }
    if (w->presenter) {
        w->presenter->show(visible);
        w->needsPresent = visible;
    } else if (Window* p = find(w->parent); p && !visible) {
        p->invalidate(w->bounds, true);
    }
    if (visible)
        w->invalidate({0, 0, w->bounds.width, w->bounds.height}, true);
}

bool WindowSystem::visible(WindowId id)
{
    std::lock_guard<std::mutex> hold(gState.mutex);
    Window* w = find(id);
    return w && w->visible;
}

void WindowSystem::invalidate(WindowId id, const SurfaceRect* area, bool erase)
{
    if (!onMainThread()) {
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
    auto* copy = new Message(message);
    if (push(kPostMessage, copy))
        return true;
    delete copy;
    return false;
}

void WindowSystem::postQuit(int exitCode)
{
    Message m = make(MessageId::Quit, 0);
    m.key = exitCode;
    post(m);
}

bool WindowSystem::call(std::function<void()> work)
{
    auto* copy = new std::function<void()>(std::move(work));
    if (push(kPostCall, copy))
        return true;
    delete copy;
    return false;
}

bool WindowSystem::mousePosition(WindowId id, int& x, int& y)
{
    std::lock_guard<std::mutex> hold(gState.mutex);
    int ox, oy;
    Window* top = topLevel(id, ox, oy);
    if (!top)
        return false;
    x = top->mouseX - ox;
    y = top->mouseY - oy;
    return true;
}

std::shared_ptr<Surface> WindowSystem::clientBuffer(WindowId id, SurfaceRect& area)
{
    std::lock_guard<std::mutex> hold(gState.mutex);
    int ox, oy;
    Window* top = topLevel(id, ox, oy);
    Window* w = find(id);
    if (!top || !w)
        return nullptr;
    area = {ox, oy, w->bounds.width, w->bounds.height};
    return top->buffer;
}

bool WindowSystem::toSdlWindow(WindowId id, int clientX, int clientY, std::uint32_t& sdlId, int& windowX,
                               int& windowY)
{
    std::lock_guard<std::mutex> hold(gState.mutex);
    int ox, oy;
    Window* top = topLevel(id, ox, oy);
    if (!top || !top->presenter)
        return false;
    sdlId = top->presenter->sdlId();
    top->presenter->toWindow(clientX + ox, clientY + oy, windowX, windowY);
    return true;
}

void WindowSystem::bufferChanged()
{
    if (!onMainThread() && !gState.wakePosted.exchange(true) && !push(kPostWake, nullptr))
        gState.wakePosted = false;
}

bool WindowSystem::getMessage(Message& out)
{
    if (!onMainThread()) {
        out = make(MessageId::Quit, 0);
        return false;
    }
    next(out, true);
    return out.id != MessageId::Quit;
}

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
        if (message.erase) {
            Message erase = message;
            erase.id = MessageId::EraseBackground;
            send(erase);
        }
        send(message);
        return;
    case MessageId::SetCursor:
        if (send(message) == 0)
            showCursor(nullptr);
        return;
    default:
        send(message);
    }
}

std::intptr_t WindowSystem::send(const Message& message)
{
    Window* w = onMainThread() ? find(message.window) : nullptr;
    return w ? w->handler->handleMessage(message) : 0;
}

} // namespace platform
