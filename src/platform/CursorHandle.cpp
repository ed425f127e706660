/*
 * Makes an SDL cursor for one of four shapes and owns it until the handle is destroyed. Three
 * shapes are asked of the system; the hand is packed from a character picture into SDL's two bit
 * planes. Creation may give null, which the destructor and show() both check for.
 */
#include "platform/CursorHandle.h"

#include <SDL.h>

#include <cstring>

namespace platform {

const char* const CursorHandle::kHandPicture[kHandRows] = {
    "    XX",
    "   X..X",
    "   X..X",
    "   X..X",
    "   X..X",
    "   X..XXX",
    "   X..X..XXX",
    "   X..X..X..XX",
    " XXX..X..X..X.X",
    "X..X..........X",
    "X...X.........X",
    " X............X",
    "  X...........X",
    "  X..........X",
    "   X.........X",
    "   X........X",
    "    X.......X",
    "    X.......X",
    "    XXXXXXXXX",
};

namespace {

SDL_Cursor* makeHand()
{
    // SDL's monochrome cursors: data bit and mask bit both set is black, mask
    // alone is white, neither is clear; most significant bit first.
    Uint8 data[CursorHandle::kHandSize * CursorHandle::kHandSize / 8] = {};
    Uint8 mask[sizeof data] = {};
    for (int y = 0; y < CursorHandle::kHandRows; ++y) {
        const char* row = CursorHandle::kHandPicture[y];
        // A row ends at its terminating zero; the bits to its right stay 0 in both planes, which
        // is clear.
        for (int x = 0; row[x]; ++x) {
            char c = row[x];
            // Each row takes 32 / 8 = 4 bytes. The pixel at x = 4 in row 1 is byte 4, bit 0x08.
            int byte = y * CursorHandle::kHandSize / 8 + x / 8;
            Uint8 bit = Uint8(0x80 >> (x % 8));
            if (c == 'X' || c == '.')
                mask[byte] |= bit;
            if (c == 'X')
                data[byte] |= bit;
        }
    }
    return SDL_CreateCursor(data, mask, CursorHandle::kHandSize, CursorHandle::kHandSize,
                            CursorHandle::kHandHotX, CursorHandle::kHandHotY);
}

} // namespace

CursorHandle::CursorHandle(Shape shape) : cursor_(nullptr)
{
    switch (shape) {
    case Shape::Arrow: cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW); break;
    case Shape::Wait: cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT); break;
    case Shape::Text: cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM); break;
    case Shape::Hand: cursor_ = makeHand(); break;
    }
}

CursorHandle::~CursorHandle()
{
    if (cursor_)
        SDL_FreeCursor(cursor_);
}

void CursorHandle::show() const
{
    // Setting the cursor is skipped when it is already the current one, so repeated calls cost
    // little.
    if (cursor_ && SDL_GetCursor() != cursor_)
        SDL_SetCursor(cursor_);
}

} // namespace platform
