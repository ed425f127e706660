/*
 * Puts a canvas into a real headless window and gives a test the pixels that reach it. The
 * constructor starts the window system, creates the frame and the canvas in it and pumps the first
 * paint; the destructor takes the frame down. The canvas is held by plain pointer, so it must
 * outlive this object.
 */
#include "CanvasWindow.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "engine/GameCanvas.h"
#include "graphics/Rectangle.h"
#include "platform/WindowSystem.h"
#include "window/Frame.h"

using platform::WindowSystem;

CanvasWindow::CanvasWindow(GameCanvas* c, int width, int height) : frame(lang::make<Frame>()), canvas(c)
{
    std::string error;
    WindowSystem::Options options;
    options.headless = true;
    // A failure is recorded for the test but does not stop the constructor.
    if (!WindowSystem::start(options, error))
        ADD_FAILURE() << "no window system: " << error;
    Rectangle frameBounds(0, 0, 640, 480);
    EXPECT_TRUE(frame->create(nullptr, &frameBounds));
    Rectangle canvasBounds(0, 0, width, height);
    EXPECT_TRUE(canvas->create(frame.get(), &canvasBounds));
    canvas->setSize(width, height);
    frame->setVisible(true);
    canvas->setVisible(true);
    canvas->repaint();
    pump();
}

CanvasWindow::~CanvasWindow()
{
    // A test may have closed the frame already, as quit() does.
    if (frame->getWindow())
        WindowSystem::destroy(frame->getWindow());
    pump();
}

void CanvasWindow::pump()
{
    platform::Message m;
    while (WindowSystem::peekMessage(m))
        WindowSystem::dispatch(m);
}

Picture CanvasWindow::windowPicture()
{
    platform::SurfaceRect area;
    // The canvas fills only a part of the buffer, which is why area.x and area.y are added when
    // reading. Without a buffer the picture stays all zero.
    auto buffer = WindowSystem::clientBuffer(canvas->getWindow(), area);
    Picture p(area.width, area.height, 0);
    if (!buffer)
        return p;
    std::lock_guard<std::mutex> hold(buffer->mutex());
    for (int y = 0; y < area.height; y++)
        for (int x = 0; x < area.width; x++)
            p.pixels[static_cast<size_t>(y) * area.width + x] = buffer->row(area.y + y)[area.x + x];
    return p;
}

void CanvasWindow::fillWindow(uint32_t argb)
{
    platform::SurfaceRect area;
    auto buffer = WindowSystem::clientBuffer(canvas->getWindow(), area);
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(buffer->mutex());
    for (int y = 0; y < area.height; y++)
        for (int x = 0; x < area.width; x++)
            buffer->row(area.y + y)[area.x + x] = argb;
}
