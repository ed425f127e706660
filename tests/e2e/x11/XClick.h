#pragma once

#include <cstdint>
#include <vector>

// Xlib's names (Window, Cursor, Font...) clash with the game's, so what the
// test does through it lives apart.

// Moves the pointer to a position of the window and clicks the left button there.
bool sendXClick(unsigned long window, int x, int y);

// Gives the window a new size, as a person dragging its border would.
bool resizeXWindow(unsigned long window, int width, int height);

// Asks the window to close, as its close box does.
bool closeXWindow(unsigned long window);

// The window's icon as the desktop reads it (the first one it offers): false when it has none.
bool readXIcon(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& argb);

// Presses and lets go of a key (an X keysym, such as XK_Tab) in the window.
bool sendXKey(unsigned long window, unsigned long keysym);

// The colour (0xRRGGBB) of one pixel of the window as it is on the screen, or -1.
long readXPixel(unsigned long window, int x, int y);

// How many windows on the screen carry this title and are mapped.
int countXWindowsNamed(const char* title);
