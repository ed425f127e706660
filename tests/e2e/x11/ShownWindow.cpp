/*
 * Brings one frame up in a real window and takes it down again. show() returns at the first step
 * that fails, leaving whatever was already made to the destructor, which undoes it in reverse
 * order.
 */
#include "ShownWindow.h"

#include "XPump.h"

#include "graphics/Rectangle.h"
#include "window/Cursor.h"

using platform::WindowSystem;

std::string ShownWindow::show(lang::Ref<Frame> shown, const WindowSystem::Options& options, const char* title)
{
    std::string error;
    if (!WindowSystem::start(options, error))
        return error;
    started = true;
    Cursor::createShared();
    frame = shown;
    Rectangle bounds(0, 0, 640, 480);
    if (!frame->create(nullptr, &bounds))
        return "the frame made no window";
    WindowSystem::setTitle(frame->getWindow(), title);
    frame->setVisible(true);
    if (!pumpUntilViewable(title, info))
        return "the window did not show: " + info.report();
    xid = info.id();
    return xid ? "" : "the window has no id: " + info.report();
}

ShownWindow::~ShownWindow()
{
    if (frame && frame->getWindow())
        WindowSystem::destroy(frame->getWindow());
    // The reference is dropped while the window system is still running, since stop() comes last.
    frame = nullptr;
    if (started) {
        Cursor::releaseShared();
        WindowSystem::stop();
    }
}
