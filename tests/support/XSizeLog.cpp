#include "support/XSizeLog.h"

#include <X11/Xlib.h>

namespace support {

namespace {

bool gNoWindow = false;

// The window was gone before it could be watched: Xlib would end the process.
int onWatchError(Display*, XErrorEvent*)
{
    gNoWindow = true;
    return 0;
}

}  // namespace

XSizeLog::XSizeLog(unsigned long watched) : window(watched)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    gNoWindow = false;
    XErrorHandler previous = XSetErrorHandler(&onWatchError);
    // Watched first, then looked at: a change in between is told as an event, and
    // comes after the size read here.
    XSelectInput(d, Window(window), StructureNotifyMask);
    XWindowAttributes attributes{};
    const bool there = XGetWindowAttributes(d, Window(window), &attributes) != 0;
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!there || gNoWindow) {
        XCloseDisplay(d);
        return;
    }
    display = d;
    seen.emplace_back(attributes.width, attributes.height);
}

XSizeLog::~XSizeLog()
{
    if (display)
        XCloseDisplay(display);
}

void XSizeLog::read()
{
    if (!display)
        return;
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == DestroyNotify && e.xdestroywindow.window == Window(window)) {
            gone = true;
        } else if (e.type == ConfigureNotify && e.xconfigure.window == Window(window)) {
            const Size size(e.xconfigure.width, e.xconfigure.height);
            if (seen.back() != size)
                seen.push_back(size);
        }
    }
}

const std::vector<XSizeLog::Size>& XSizeLog::sizes()
{
    read();
    return seen;
}

bool XSizeLog::destroyed()
{
    read();
    return gone;
}

}  // namespace support
