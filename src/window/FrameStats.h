#pragma once

#include <cstdint>

// What the canvas measures about its frames, for timing runs. Kept by the game canvas under its
// monitor; timing runs read it through LoaderCanvas::getFrameStats.
struct FrameStats {
    int64_t lastLogicMicros = 0;   // the latest logic step of the frame loop (the whole updateSprites)
    int64_t lastPaintMicros = 0;   // the latest paint into the back buffer and copy to the window
    int64_t lastDirtyPixels = 0;   // pixels of the dirty region of the latest paint
    int64_t totalLogicMicros = 0;
    int64_t totalPaintMicros = 0;
    int64_t totalDirtyPixels = 0;
    int64_t paints = 0;            // frames put on screen
    int64_t skippedPaints = 0;     // paints the frame loop left out because it ran late
    int64_t lastLateness = 0;      // ms before (positive) or behind (negative) schedule
    // The same two steps in processor time of the thread that ran them: what they cost
    // the machine, without the time the system gave the processor to someone else.
    // Unpaced runs only (a step hook set); 0 in a paced game.
    int64_t lastLogicCpuMicros = 0;
    int64_t lastPaintCpuMicros = 0;
};
