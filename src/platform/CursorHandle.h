#pragma once

struct SDL_Cursor;

namespace platform {

// One mouse cursor of the window system. The system's own shapes come from SDL;
// the pointing hand is the game's own picture. A cursor the system cannot make
// (no display, as in headless runs) is a handle with nothing in it, and showing
// it does nothing.
class CursorHandle {
public:
    enum class Shape { Arrow, Wait, Text, Hand };

    explicit CursorHandle(Shape shape);
    ~CursorHandle();
    CursorHandle(const CursorHandle&) = delete;
    CursorHandle& operator=(const CursorHandle&) = delete;

    void show() const;

    // The hand picture in a 32 x 32 cursor: one character per pixel ('X' black,
    // '.' white, ' ' clear; what the rows leave out is clear), with the hot spot
    // at the tip of the index finger.
    static constexpr int kHandSize = 32;
    static constexpr int kHandRows = 19;
    static constexpr int kHandHotX = 4;
    static constexpr int kHandHotY = 1;
    static const char* const kHandPicture[kHandRows];

private:
    SDL_Cursor* cursor_;
};

} // namespace platform
