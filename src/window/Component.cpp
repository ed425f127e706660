/*
 * Connects one platform window with the handlers that draw it and react to input. Messages enter
 * through dispatch, which reports exceptions, or directly at handleMessage, which keeps the window
 * id and geometry, runs painting, and passes mouse and key messages to handleInput; that builds an
 * Event and calls the matching handler. Size and position are copies updated by messages, so a
 * request such as setSize shows in them once its message is handled. The cursor is guarded by a
 * lock, and work refused off the main thread is posted to the window as a message.
 */
#include "window/Component.h"

#include "graphics/CPaintDC.h"
#include "graphics/CTempDC.h"
#include "graphics/GraphicsW.h"
#include "platform/Clock.h"
#include "platform/SurfaceContext.h"
#include "platform/WindowSystem.h"
#include "runtime/Exception.h"
#include "runtime/FaultReport.h"
#include "runtime/String.h"
#include "window/Cursor.h"
#include "window/Event.h"

using platform::Message;
using platform::MessageId;
using platform::WindowSystem;

// Holds the window that last asked for the focus, which it may not have received yet; 0 means none
// has asked.
std::atomic<platform::WindowId> Component::focusWindow{0};

Component::Component() : background(Color::black), foreground(Color::white)
{
}

Component::~Component() = default;

bool Component::instanceOf(const char* className) const
{
    return isClassName(className, "Component") || Object::instanceOf(className);
}

// Does nothing before the window exists: the size is not remembered for later. clientSize and
// boundsRect follow when the Size message is handled.
void Component::setSize(int width, int height)
{
    if (window)
        WindowSystem::resize(window, width, height);
}

const Dimension& Component::size() const
{
    return clientSize;
}

Dimension Component::getSize() const
{
    return clientSize;
}

const Rectangle& Component::bounds() const
{
    return boundsRect;
}

const Rectangle& Component::getBounds() const
{
    return bounds();
}

Component* Component::getParent() const
{
    return parent;
}

bool Component::mouseDown(Event*, int, int)
{
    return false;
}

bool Component::mouseUp(Event*, int, int)
{
    return false;
}

bool Component::mouseMove(Event*, int, int)
{
    return false;
}

bool Component::mouseDrag(Event*, int, int)
{
    return false;
}

// Returning false lets deliverKeyPress offer the key to the parent; a handler that used the key
// returns true.
bool Component::keyDown(Event*, int)
{
    return false;
}

bool Component::keyUp(Event*, int)
{
    return false;
}

bool Component::action(Event*)
{
    return true;
}

void Component::requestFocus()
{
    platform::WindowId w = window;
    if (!w)
        return;
    // Recorded before the window system is asked, so it names this window even while the focus
    // request is still waiting as a message. The TakeFocus case calls the window system directly,
    // so handling it does not post again.
    focusWindow = w;
    // Refused off the main thread: the window takes the focus when the request arrives.
    if (WindowSystem::setFocus(w) == 0) {
        Message m;
        m.id = MessageId::TakeFocus;
        m.window = w;
        WindowSystem::post(m);
    }
}

// The point is in the coordinates of boundsRect, not counted from the component's own corner.
// Right and bottom edges are outside: x = 10 with width 5 covers 10 to 14, and a width of 0
// contains nothing.
bool Component::contains(int x, int y) const
{
    return boundsRect.x <= x && x < boundsRect.x + boundsRect.width && boundsRect.y <= y &&
           y < boundsRect.y + boundsRect.height;
}

void Component::paint(Graphics*)
{
}

// No colour is chosen between the fill and paint, so a paint that draws has to set its own first
// or it may draw in the background colour.
void Component::update(Graphics* g)
{
    g->setColor(&background);
    g->fillRect(0, 0, boundsRect.width, boundsRect.height);
    paint(g);
}

void Component::repaint()
{
    if (window)
        WindowSystem::invalidate(window, nullptr, true);
}

void Component::eraseBackground(Graphics*)
{
}

void Component::windowMoved()
{
}

void Component::setVisible(bool visible)
{
    if (window)
        WindowSystem::show(window, visible);
}

// Stores the cursor first, then gets it shown: directly on the main thread when the mouse is over
// the component, otherwise through a SetCursor message. That message carries no cursor; its
// handler reads the stored one, so after two quick calls the newest is shown.
void Component::setCursor(Cursor* newCursor)
{
    {
        // The lock ends with this block, before the window system is called.
        std::lock_guard<std::mutex> hold(cursorLock);
        cursor = newCursor;
    }
    if (!window)
        return;
    if (WindowSystem::onMainThread()) {
        if (newCursor && isMouseOver())
            WindowSystem::showCursor(newCursor->getHandle());
        return;
    }
    Message m;
    m.id = MessageId::SetCursor;
    m.window = window;
    // The SetCursor case ignores a message whose flag is false.
    m.flag = true;
    WindowSystem::post(m);
}

// Returns null when the window has no client buffer, so callers have to test the result before
// drawing.
lang::Ref<Graphics> Component::getGraphics()
{
    platform::SurfaceRect area;
    auto buffer = WindowSystem::clientBuffer(window, area);
    if (!buffer)
        return nullptr;
    return lang::make<GraphicsW>(buffer, area);
}

// Copies the colour's value, so the pointer need not outlive the call, but it must not be null.
// Nothing is repainted here.
void Component::setBackground(const Color* color)
{
    background.value = color->value;
}

void Component::setForeground(const Color* color)
{
    foreground.value = color->value;
}

const Color& Component::getBackground() const
{
    return background;
}

const Color& Component::getForeground() const
{
    return foreground;
}

Point Component::getMousePosition() const
{
    int x = 0, y = 0;
    WindowSystem::mousePosition(window, x, y);
    return Point(x, y);
}

// Measured from the client area's own corner, unlike contains: with a width of 100, x from 0 to 99
// is inside.
bool Component::isMouseOver() const
{
    Point p = getMousePosition();
    return p.x >= 0 && p.x < clientSize.width && p.y >= 0 && p.y < clientSize.height;
}

bool Component::create(Component* parentComponent, const Rectangle* r)
{
    if (!parentComponent || !parentComponent->getWindow())
        return false;
    // Copied once, before the window exists, so a paint during creation already has it; later
    // changes of the parent's background do not follow.
    background.value = parentComponent->getBackground().value;
    WindowSystem::create(this, parentComponent->getWindow(), {r->x, r->y, r->width, r->height}, false);
    // Set after the window is created, so code handling messages during WindowSystem::create
    // cannot yet count on getParent().
    parent = parentComponent;
    return window != 0;
}

// Asks up the chain of parents; without a parent the answer is 0, not this component's own window
// id.
platform::WindowId Component::getWindowHandle() const
{
    return parent ? parent->getWindowHandle() : 0;
}

std::intptr_t Component::handleMessage(const Message& m)
{
    // A message may end the window and with it the window's reference to us.
    lang::Ref<Component> self(this);
    switch (m.id) {
    case MessageId::Create:
        // The window owns a reference to its component until its final message.
        window = m.window;
        addRef();
        boundsRect = Rectangle(m.x, m.y, m.width, m.height);
        clientSize = Dimension(m.width, m.height);
        return 0;
    case MessageId::Move:
        boundsRect.x = m.x;
        boundsRect.y = m.y;
        return 0;
    case MessageId::Size:
        clientSize = Dimension(m.width, m.height);
        boundsRect.width = m.width;
        boundsRect.height = m.height;
        return 0;
    case MessageId::Paint:
    case MessageId::EraseBackground: {
        platform::SurfaceRect area;
        auto buffer = WindowSystem::clientBuffer(window, area);
        if (!buffer)
            return 0;
        // Drawing is limited to the message's rectangle, so the clip has to be set before update
        // or eraseBackground runs.
        platform::SurfaceRect clip{m.x, m.y, m.width, m.height};
        if (m.id == MessageId::Paint) {
            auto dc = lang::make<CPaintDC>(buffer, area);
            dc->getContext()->intersectClip(clip);
            update(lang::make<GraphicsW>(dc.get()).get());
            // Counts completed paints: an exception from update skips this line.
            paintCount++;
            return 0;
        }
        // The temporary DC is given a pointer to this context, so the context is declared first
        // and destroyed last.
        platform::SurfaceContext context(buffer, area);
        context.intersectClip(clip);
        auto dc = lang::make<CTempDC>(&context);
        eraseBackground(lang::make<GraphicsW>(dc.get()).get());
        return 1;
    }
    case MessageId::SetCursor: {
        // Held until the cursor is shown, so setCursor on another thread cannot replace it between
        // the test and its use.
        std::lock_guard<std::mutex> hold(cursorLock);
        if (!cursor || !m.flag)
            return 0;
        WindowSystem::showCursor(cursor->getHandle());
        return 1;
    }
    case MessageId::PositionChanged:
        windowMoved();
        return 0;
    case MessageId::FinalDestroy:
        // Cleared before the reference is given up, so later calls such as repaint or setSize find
        // no window and do nothing.
        window = 0;
        release();
        return 0;
    case MessageId::KeyDown:
    case MessageId::KeyUp:
    case MessageId::MouseMove:
    case MessageId::ButtonDown:
    case MessageId::ButtonUp:
    case MessageId::CaptureLost:
        handleInput(m);
        return 0;
    case MessageId::TakeFocus:
        WindowSystem::setFocus(window);
        return 0;
    case MessageId::DestroySelf:
        WindowSystem::destroy(window);
        return 0;
    default:
        return 0;
    }
}

// Catches lang::Exception pointers only; anything else thrown passes on to the caller. The
// exception is released after the report, which still needs it.
void Component::dispatch(const Message& message)
{
    try {
        WindowSystem::dispatch(message);
    } catch (lang::Exception* e) {
        // A handler that fails on every paint would otherwise fill the terminal.
        lang::FaultReport::standard().report("the window thread's handling of a message", e);
        e->release();
    }
}

lang::Ref<Event> Component::makeEvent(int id)
{
    return lang::make<Event>(this, id, this);
}

lang::Ref<Event> Component::makeMouseEvent(int id, int x, int y, bool right)
{
    auto e = makeEvent(id);
    e->x = x;
    e->y = y;
    if (right)
        e->modifiers = Event::RIGHT_BUTTON_MASK;
    return e;
}

void Component::handleInput(const Message& m)
{
    switch (m.id) {
    case MessageId::ButtonDown: {
        auto e = makeMouseEvent(Event::MOUSE_DOWN, m.x, m.y, m.right);
        std::uint32_t now = platform::Clock::ticks();
        // With a double-click time of 500, presses at 1000, 1200 and 1900 count 1, 2 and 1, since
        // the last comes 700 after the one before.
        e->clickCount = clicks.press(now, WindowSystem::doubleClickTime());
        e->when = now;
        WindowSystem::setCapture(window);
        // Set before the handler runs, so if mouseDown causes the capture to be lost, the
        // CaptureLost case still delivers the matching mouseUp.
        dragging = true;
        mouseDown(e.get(), m.x, m.y);
        break;
    }
    case MessageId::ButtonUp: {
        auto e = makeMouseEvent(Event::MOUSE_UP, m.x, m.y, m.right);
        // Cleared before the capture is released below; otherwise a CaptureLost caused by that
        // release would send a second mouseUp.
        dragging = false;
        mouseUp(e.get(), m.x, m.y);
        // The handler may have ended the window, and a window id of 0 must not be taken for a
        // match when nothing holds the capture.
        if (window && WindowSystem::capture() == window)
            WindowSystem::releaseCapture();
        break;
    }
    case MessageId::MouseMove: {
        // Any held button makes the move a drag. It is marked as a right drag only when the left
        // button is up, so with both held it counts as a left drag.
        auto e = makeMouseEvent(m.left || m.right ? Event::MOUSE_DRAG : Event::MOUSE_MOVE, m.x, m.y,
                                !m.left && m.right);
        if (e->id == Event::MOUSE_DRAG)
            mouseDrag(e.get(), m.x, m.y);
        else
            mouseMove(e.get(), m.x, m.y);
        break;
    }
    case MessageId::CaptureLost: {
        if (!dragging)
            break;
        // The press ended without a ButtonUp, so one is made up at the current mouse position,
        // without the right-button mark whichever button was down.
        Point p = getMousePosition();
        auto e = makeMouseEvent(Event::MOUSE_UP, p.x, p.y, false);
        dragging = false;
        mouseUp(e.get(), p.x, p.y);
        break;
    }
    case MessageId::KeyDown: {
        auto e = makeEvent(Event::KEY_PRESS);
        e->key = m.key;
        deliverKeyPress(e.get(), m.key);
        break;
    }
    case MessageId::KeyUp: {
        auto e = makeEvent(Event::KEY_RELEASE);
        e->key = m.key;
        keyUp(e.get(), m.key);
        break;
    }
    default:
        break;
    }
}

// Offers the key to this component, then to each parent in turn until one returns true; all get
// the same Event, made by the component that received the key. Key releases are not passed up this
// way.
void Component::deliverKeyPress(Event* e, int key)
{
    for (Component* c = this; c; c = c->getParent())
        if (c->keyDown(e, key))
            return;
}
