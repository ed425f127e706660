#pragma once

#include "platform/CursorHandle.h"
#include "runtime/Object.h"

#include <memory>

// A mouse cursor a component shows over its client area. The four shared
// cursors exist from the window system's start to its end; components keep
// counted references to them like to any other cursor.
class Cursor : public lang::Object {
public:
    explicit Cursor(platform::CursorHandle::Shape shape);

    bool instanceOf(const char* className) const override;
    const platform::CursorHandle* getHandle() const { return handle.get(); }

    // The pointing hand (the game's own picture), the arrow, the wait cursor
    // and the text I-beam. Null before createShared and after releaseShared.
    static Cursor* hand;
    static Cursor* arrow;
    static Cursor* wait;
    static Cursor* text;

    // Made once the window system has started, dropped before it stops.
    static void createShared();
    static void releaseShared();

private:
    std::unique_ptr<platform::CursorHandle> handle;
};
