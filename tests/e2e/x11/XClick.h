#pragma once

// Xlib's names (Window, Cursor, Font...) clash with the game's, so what the
// test does through it lives apart.

// Moves the pointer to a position of the window and clicks the left button there.
bool sendXClick(unsigned long window, int x, int y);

// Gives the window a new size, as a person dragging its border would.
bool resizeXWindow(unsigned long window, int width, int height);
