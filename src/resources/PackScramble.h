#pragma once

// Every byte of every entry in a ".bin" image pack is stored exclusive-or'ed with
// this value. It hides nothing from a determined reader; it only keeps the packed
// pictures from opening in an image viewer. The content builder and the loader
// both include this header, so the two can never disagree.
inline constexpr unsigned char kPackScramble = 0xA7;
