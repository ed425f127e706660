#pragma once

// A connection to the X server, for what a test does to windows as a player or the
// desktop would: clicks, keys, resizes, the close box, and what the screen shows.
// Xlib's names (Window, Cursor, Font...) clash with the game's, so this header keeps
// them out: windows are X ids.

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace support {

class XDisplay {
public:
    // The display $DISPLAY names; open() says whether it could be reached.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool open() const { return display != nullptr; }

    // Moves the pointer to a position of the window and clicks the left button there.
    bool click(unsigned long window, int x, int y);
    // Presses and lets go of a key (an X keysym, such as XK_Tab) in the window; false
    // when the keyboard has no such key.
    bool key(unsigned long window, unsigned long keysym);
    // Types a character (an X keysym, such as XK_eacute) as the keyboard's layout gives
    // it: its key, with Shift and AltGr held where the layout puts it there. False when
    // the layout has no key for it.
    bool type(unsigned long window, unsigned long keysym);
    // Makes the server's keyboard one of the layouts setxkbmap knows ("us", "fr", "pl").
    static bool setLayout(const char* layout);
    // Raises the window and gives it the keyboard focus, as a person clicking on it does
    // (a click sent by click() goes past the window manager, which acts on real ones only).
    bool focus(unsigned long window);
    // The window that has the keyboard focus now, or 0 for none.
    unsigned long focused();
    // Another program's window, as a player opens one beside the game: shown, titled,
    // and gone with this connection. 0 when it could not be made.
    unsigned long openWindow(const char* title, int width, int height);
    // Gives the window a new size, as a person dragging its border would.
    bool resize(unsigned long window, int width, int height);
    // Asks the window to close, as its close box does.
    bool close(unsigned long window);
    // Minimises the window as its minimise box does, and shows it again as a click on
    // its task-bar entry does.
    bool minimise(unsigned long window);
    bool restore(unsigned long window);

    // The window's icon as the desktop reads it (the first one it offers): false when it has none.
    bool icon(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& argb);
    // The colour (0xRRGGBB) of one pixel of the window as it is on the screen, or -1.
    // A screen of more than 8 bits a colour gives the top 8 bits of each.
    long pixel(unsigned long window, int x, int y);
    // All of the window's pixels the same way, row by row; false when it cannot be read.
    bool picture(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& rgb);
    // How many windows on the screen carry this title and are mapped, or -1.
    int countWindowsNamed(const char* title);

private:
    _XDisplay* display = nullptr;
};

}  // namespace support
