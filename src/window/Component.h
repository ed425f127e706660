#pragma once

#include "graphics/Color.h"
#include "graphics/Dimension.h"
#include "graphics/Point.h"
#include "graphics/Rectangle.h"
#include "platform/WindowHandler.h"
#include "platform/WindowMessage.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "window/ClickCounter.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class Cursor;
class Event;
class Graphics;

// Something that owns a window of the window system: a top-level frame, or a
// child that is an area of its parent's client buffer. The window's messages
// become calls of the virtual operations below on the main thread: input as
// Events, painting as update() with a fresh Graphics on the window.
//
// While its window exists the window holds a reference to the component, so a
// component outlives its window. State that the message handling writes (size,
// bounds, click state) is read by other threads without a lock.
class Component : public lang::Object, public platform::WindowHandler {
public:
    Component();
    ~Component() override;

    bool instanceOf(const char* className) const override;

    // Resizes the window, keeping its place.
    virtual void setSize(int width, int height);
    virtual const Dimension& size() const;
    virtual Dimension getSize() const;
    // Position in the parent's client area (or on the screen) and size.
    virtual const Rectangle& bounds() const;
    virtual const Rectangle& getBounds() const;
    virtual Component* getParent() const;

    // Input handlers: true when the event was handled. Positions are client coordinates.
    virtual bool mouseDown(Event* e, int x, int y);
    virtual bool mouseUp(Event* e, int x, int y);
    virtual bool mouseMove(Event* e, int x, int y);
    virtual bool mouseDrag(Event* e, int x, int y);
    // An unhandled key press is offered to the parent next.
    virtual bool keyDown(Event* e, int key);
    virtual bool keyUp(Event* e, int key);
    // Notifications from sprites; answers true.
    virtual bool action(Event* e);

    // Takes the keyboard focus, from any thread.
    virtual void requestFocus();
    // Whether a point of the parent's coordinates lies within bounds().
    virtual bool contains(int x, int y) const;
    virtual void paint(Graphics* g);
    // Fills the background, then paint().
    virtual void update(Graphics* g);
    // Asks for the whole window to be painted again, background first. Any thread.
    virtual void repaint();
    virtual void eraseBackground(Graphics* g);
    virtual void windowMoved();
    // Any thread.
    virtual void setVisible(bool visible);
    // Keeps the cursor (counted) and shows it over the client area. Any thread.
    virtual void setCursor(Cursor* cursor);
    // A new drawing context on the window (null without a window).
    virtual lang::Ref<Graphics> getGraphics();
    virtual void setBackground(const Color* color);
    virtual void setForeground(const Color* color);
    virtual const Color& getBackground() const;
    virtual const Color& getForeground() const;
    // The pointer's position in client coordinates.
    virtual Point getMousePosition() const;
    virtual bool isMouseOver() const;
    // Creates the window as a child of parent at bounds; false when none was made.
    virtual bool create(Component* parent, const Rectangle* bounds);
    std::intptr_t handleMessage(const platform::Message& message) override;
    // The top-level window this component lives in.
    virtual platform::WindowId getWindowHandle() const;

    // The component's own window, 0 before creation and after destruction.
    platform::WindowId getWindow() const { return window; }
    // How many window paints (update) have been carried out to the end. Any thread:
    // a script waits for the first, which makes what the canvas draws into.
    int getPaintCount() const { return paintCount; }

    // Hands a message of the loop to its window. A failure that escapes a
    // handler is named on standard error and the loop goes on, as the game's
    // threads do with theirs.
    static void dispatch(const platform::Message& message);

protected:
    // Mouse and key messages to events (the handlers above).
    void handleInput(const platform::Message& message);
    // Sends a key press to this component, then up the parent chain until one takes it.
    void deliverKeyPress(Event* e, int key);
    lang::Ref<Event> makeEvent(int id);
    lang::Ref<Event> makeMouseEvent(int id, int x, int y, bool right);

    // The window that last asked for the keyboard focus; it gets it back when
    // its frame is activated.
    static std::atomic<platform::WindowId> focusWindow;

    std::atomic<platform::WindowId> window{0};
    std::atomic<int> paintCount{0};
    Component* parent = nullptr;
    Dimension clientSize;
    Rectangle boundsRect;
    Color background;
    Color foreground;
    // The last press's time and the presses of the current multi-click run.
    ClickCounter clicks;
    bool dragging = false;

private:
    std::mutex cursorLock;
    lang::Ref<Cursor> cursor;
};
