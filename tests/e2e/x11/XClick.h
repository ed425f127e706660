#pragma once

// Xlib's names (Window, Cursor, Font...) clash with the game's, so the one
// thing the test needs from it lives apart: the pointer moved to a position of
// the window and a click of the left button there.
bool sendXClick(unsigned long window, int x, int y);
