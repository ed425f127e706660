/*
 * Runs a top-level window, created centred or full screen, and turns some window messages into
 * overridable hooks, leaving the rest to Component. The window goes away through onClose, which
 * destroys it directly, or through close, which posts a request. Mode changes end up on the main
 * thread once the window system runs; there setFullScreen updates the flag and place applies it to
 * the window.
 */
#include "window/Frame.h"

#include "graphics/GraphicsW.h"
#include "platform/WindowSystem.h"

using platform::Message;
using platform::MessageId;
using platform::WindowSystem;

Frame::Frame() = default;

bool Frame::instanceOf(const char* className) const
{
    return isClassName(className, "Frame") || Component::instanceOf(className);
}

bool Frame::create(Component*, const Rectangle* r)
{
    platform::SurfaceRect work = WindowSystem::workArea();
    int x = 0, y = 0;
    if (!fullScreen) {
        // A 640 x 480 frame in a 1920 x 1040 work area starting at (0, 40) goes to x = 960 - 320 +
        // 0 = 640 and y = 520 - 240 + 40 = 320.
        x = work.width / 2 - r->width / 2 + work.x;
        y = work.height / 2 - r->height / 2 + work.y;
    }
    // At other depths a later setFullScreen(false) is ignored unless forced.
    if (!windowedScreen(WindowSystem::screenBitsPerPixel()))
        windowedAllowed = false;
    WindowSystem::create(this, 0, {x, y, r->width, r->height}, fullScreen);
    if (window && fullScreen)
        WindowSystem::setFullScreen(window, true);
    return window != 0;
}

bool Frame::windowedScreen(int bitsPerPixel)
{
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

void Frame::eraseBackground(Graphics* g)
{
    g->setColor(&background);
    g->fillRect(0, 0, boundsRect.width, boundsRect.height);
}

platform::WindowId Frame::getWindowHandle() const
{
    return window;
}

std::intptr_t Frame::handleMessage(const Message& m)
{
    // Keeps the frame alive until this returns, as the window may drop its own reference while a
    // message is handled.
    lang::Ref<Frame> self(this);
    switch (m.id) {
    case MessageId::Destroy:
        onDestroy();
        return 0;
    case MessageId::Activate:
        onActivate(m.flag);
        return 0;
    case MessageId::CloseRequest:
        // Never closed behind the frame's back: only onClose decides.
        onClose();
        return 0;
    case MessageId::Maximize:
        setFullScreen(true, false);
        return 0;
    default:
        return Component::handleMessage(m);
    }
}

void Frame::close()
{
    // Forced: the desktop gets its own screen back even where windows are not allowed.
    if (fullScreen)
        setFullScreen(false, true);
    Message m;
    m.id = MessageId::DestroySelf;
    m.window = window;
    WindowSystem::post(m);
}

void Frame::onDestroy()
{
}

void Frame::onClose()
{
    WindowSystem::destroy(window);
}

void Frame::onActivate(bool active)
{
    // Read once, so the test and the message use the same window even if another thread moves the
    // focus meanwhile.
    platform::WindowId focus = focusWindow;
    if (active && focus) {
        Message m;
        m.id = MessageId::TakeFocus;
        m.window = focus;
        WindowSystem::post(m);
    }
}

void Frame::setFullScreen(bool on, bool force)
{
    // Before the window system has started there is no main thread to hand over to, so the change
    // is made directly.
    if (WindowSystem::started() && !WindowSystem::onMainThread()) {
        // The window can only be changed on the main thread; the request waits its turn there.
        WindowSystem::call([self = lang::Ref<Frame>(this), on, force] { self->setFullScreen(on, force); });
        return;
    }
    if (on == fullScreen)
        return;
    if (on) {
        // Desktop full screen needs no display mode of its own, so it cannot fail.
        fullScreen = true;
    } else {
        if (!windowedAllowed && !force)
            return;
        fullScreen = false;
    }
    // Without a window only the flag changes; create reads it later.
    if (window)
        place();
}

void Frame::place()
{
    if (fullScreen) {
        WindowSystem::setFullScreen(window, true);
        WindowSystem::setTopmost(window, true);
        return;
    }
    platform::SurfaceRect work = WindowSystem::workArea();
    WindowSystem::setFullScreen(window, false);
    WindowSystem::setTopmost(window, false);
    WindowSystem::move(window, work.width / 2 - clientSize.width / 2 + work.x,
                       work.height / 2 - clientSize.height / 2 + work.y);
}
