#pragma once

#include <cstdint>

#include "Picture.h"
#include "runtime/Ref.h"

class Frame;
class GameCanvas;

// A real, headless frame with the canvas as a child window at (0, 0). After construction
// the window has been painted once, so the canvas has its window context and back buffer.
class CanvasWindow {
public:
    CanvasWindow(GameCanvas* canvas, int width, int height);
    ~CanvasWindow();

    // Handles every message waiting, paints included, as the main loop would.
    void pump();
    // The canvas's part of the window's client buffer.
    Picture windowPicture();
    void fillWindow(uint32_t argb);

private:
    lang::Ref<Frame> frame;
    GameCanvas* canvas;
};
