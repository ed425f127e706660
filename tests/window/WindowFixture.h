/*
 * Gives window tests a running headless window system with a frame and a child inside it, and a
 * record of the events that reach them. Messages wait in the queue until pump() dispatches them;
 * the handlers of Recording then append a Seen to the log. Both components write to the same log,
 * so it also keeps the order of events between them.
 */
#pragma once

#include "graphics/Rectangle.h"
#include "platform/WindowSystem.h"
#include "window/Component.h"
#include "window/Cursor.h"
#include "window/Event.h"
#include "window/Frame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a component's handlers were given.
struct Seen {
    int id;
    int x;
    int y;
    int modifiers;
    int key;
    int clickCount;
    std::string who;

    // The click count is left out: two records that differ only there compare equal, so a test
    // that cares must check clickCount itself. The printed form does show it.
    bool operator==(const Seen& o) const
    {
        return id == o.id && x == o.x && y == o.y && modifiers == o.modifiers && key == o.key && who == o.who;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << s.who << " id " << s.id << " (" << s.x << ", " << s.y << ") mods " << s.modifiers << " key "
              << s.key << " clicks " << s.clickCount;
}

// A component that writes down every event its handlers get.
template <class Base>
class Recording : public Base {
public:
    // The log is kept by reference and must outlive the component; the fixture declares it before
    // its two components for that reason.
    Recording(std::vector<Seen>& log, std::string name, bool takesKeys)
        : log(log), name(std::move(name)), takesKeys(takesKeys)
    {
    }
    bool mouseDown(Event* e, int, int) override { return note(e); }
    bool mouseUp(Event* e, int, int) override { return note(e); }
    bool mouseMove(Event* e, int, int) override { return note(e); }
    bool mouseDrag(Event* e, int, int) override { return note(e); }
    // note() comes first, so a key is logged even by a component that then answers false.
    bool keyDown(Event* e, int) override { return note(e) && takesKeys; }
    bool keyUp(Event* e, int) override { return note(e); }

private:
    bool note(Event* e)
    {
        // The position is the event's own, not the one passed to the handler as arguments.
        log.push_back({e->id, e->x, e->y, e->modifiers, e->key, e->clickCount, name});
        return true;
    }
    std::vector<Seen>& log;
    std::string name;
    bool takesKeys;
};

// A headless window system with a 640 x 480 frame and a child at (100, 50),
// 200 x 100, both shown; events are written to `log`.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        platform::WindowSystem::Options options;
        options.headless = true;
        ASSERT_TRUE(platform::WindowSystem::start(options, error)) << error;
        Cursor::createShared();
        frame = lang::make<Recording<Frame>>(log, "frame", true);
        child = lang::make<Recording<Component>>(log, "child", false);
        Rectangle whole(0, 0, 640, 480), area(100, 50, 200, 100);
        ASSERT_TRUE(frame->create(nullptr, &whole));
        ASSERT_TRUE(child->create(frame.get(), &area));
        frame->setVisible(true);
        child->setVisible(true);
        // Messages left by creating and showing the windows are handled here, before the test body
        // starts.
        pump();
    }

    void TearDown() override
    {
        // A test may already have closed the frame's window.
        if (frame->getWindow())
            platform::WindowSystem::destroy(frame->getWindow());
        // Both references go before the cursors and the window system they were set up on.
        child = nullptr;
        frame = nullptr;
        Cursor::releaseShared();
        platform::WindowSystem::stop();
    }

    // Handles every message waiting, as the message loop would.
    static void pump()
    {
        platform::Message m;
        // Messages that handlers post during dispatch are taken too, since the loop ends only on
        // an empty queue.
        while (platform::WindowSystem::peekMessage(m))
            platform::WindowSystem::dispatch(m);
    }

    // A window event of SDL's for a top-level window, as the window manager sends them.
    static void pushWindowEvent(platform::WindowId w, Uint8 event)
    {
        // SDL numbers windows itself, so the id is translated; the position that comes with it is
        // not used.
        Uint32 sdlId = 0;
        int x, y;
        ASSERT_TRUE(platform::WindowSystem::toSdlWindow(w, 0, 0, sdlId, x, y));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = sdlId;
        e.window.event = event;
        // This only queues the event: call pump() to have it handled.
        SDL_PushEvent(&e);
    }

    std::vector<Seen> log;
    lang::Ref<Recording<Frame>> frame;
    lang::Ref<Recording<Component>> child;
};
