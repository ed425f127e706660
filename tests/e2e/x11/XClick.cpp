#include "XClick.h"

#include <X11/Xlib.h>

#include <initializer_list>

bool sendXClick(unsigned long window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The pointer really moves there (SDL takes a press's position from the
    // pointer's motion); the buttons are sent, as nothing can press them here.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    bool sent = true;
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = display;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow(display);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        sent = XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e) && sent;
    }
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

bool resizeXWindow(unsigned long window, int width, int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XResizeWindow(display, window, unsigned(width), unsigned(height));
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
