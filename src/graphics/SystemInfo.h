#pragma once

// The few desktop settings that drawing and number formatting ask for.

// Whether the desktop draws text anti-aliased itself (fontconfig's setting).
bool fontSmoothingEnabled();

// The user's decimal separator ("." when the locale names none) and
// thousands separator ("," when it names none), as zero-terminated 8-bit
// text; a buffer of size below 2 is left alone.
void decimalSeparator(char* buffer, int size);
void thousandsSeparator(char* buffer, int size);

// Bits per pixel of the picture the program draws into: the client buffers
// are 32-bit whatever the display.
int screenBitsPerPixel();
