#pragma once

#include "Raster.h"

#include <cstdint>

// The balls: kind 0 is the stone, kinds 1 to 9 glossy balls, each with its own colour
// and its own emblem, so that the board can be read without telling colours apart.
namespace BallArt {

constexpr int kKinds = 10;
constexpr int kRollFrames = 5;

std::uint32_t colour(int kind);
// One ball centred at (cx, cy) with radius r. `roll` 0..4 turns it a fifth of a turn
// clockwise per step (the way a ball rolls to the right); `blink` 0..4 is a stage of
// the blink of kind 9, -1 for none.
void draw(cairo_t* cr, double cx, double cy, double r, int kind, int roll, int blink = -1);

// The strip the game cuts its ball frames from: 5 columns (the roll) by 11 rows
// (kinds 0 to 9, then the blink of kind 9), each cell `cell` pixels square.
Raster strip(int cell);

} // namespace BallArt
