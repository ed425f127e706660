/*
 * Drives and inspects X windows from outside, by window id or title: it sends clicks, keys and
 * close requests, resizes, and reads icons, pixels and titles. Each public function opens its own
 * display connection and closes it before returning, so no state is carried between calls. Without
 * a display they return false, or -1 where a number is expected. A true result from a sender means
 * the event went out, not that the program has acted on it.
 */
#include "XClick.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <initializer_list>
#include <string>

bool sendXClick(unsigned long window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The pointer really moves there (SDL takes a press's position from the
    // pointer's motion); the buttons are sent, as nothing can press them here.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    // Waits until the server has handled the move, so the pointer is in place before the press
    // goes out.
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
        // X reports the buttons held just before the event: none for the press, button 1 for the
        // release.
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        // The call stands before "&& sent" so that the release still goes out when the press
        // failed.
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

bool closeXWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    // Asks the program to close its window itself, as a window manager does, instead of destroying
    // the window from here.
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, whatever
    // events it selected.
    bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

bool readXIcon(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& argb)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Up to 16 Mi values: far more than any icon of the game.
    bool read = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 24, False,
                                   XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success;
    // The first two values are the width and height, so fewer than two cannot be an icon.
    bool found = read && type == XA_CARDINAL && format == 32 && count >= 2;
    if (found) {
        // Format 32 comes as longs, whatever their size.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        width = int(values[0]);
        height = int(values[1]);
        // A 32 x 32 icon needs 2 + 1024 = 1026 values. More are accepted, as the property may hold
        // further icons after the first, which alone is read. On failure argb keeps its old
        // contents, but width and height may have changed.
        found = width > 0 && height > 0 && count >= 2 + static_cast<unsigned long>(width) * static_cast<unsigned long>(height);
        if (found)
            argb.assign(values + 2, values + 2 + size_t(width) * size_t(height));
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return found;
}

bool sendXKey(unsigned long window, unsigned long keysym)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool sent = true;
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = display;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(display);
        // Key events carry keycodes, so the keysym is looked up in the display's keyboard mapping.
        // The state stays 0: no modifier is held.
        e.xkey.keycode = XKeysymToKeycode(display, KeySym(keysym));
        e.xkey.same_screen = True;
        sent = XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e) && sent;
    }
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

long readXPixel(unsigned long window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    long colour = -1;
    if (XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
        // Keeps the low 24 bits, so 0xFF102030 becomes 0x102030 and no colour can be mistaken for
        // the -1 of a failure.
        colour = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

namespace {

// Counts the window itself and then, by recursion, everything below it. A title counts only while
// its window is viewable, meaning that it and all its ancestors are mapped.
int countNamed(Display* display, Window window, const char* title)
{
    int count = 0;
    char* name = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display, window, &name) && name) {
        if (std::string(name) == title && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            ++count;
        XFree(name);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i)
            count += countNamed(display, children[i], title);
        if (children)
            XFree(children);
    }
    return count;
}

} // namespace

// Searches from the root window down; 0 means no match, -1 that no display could be opened.
int countXWindowsNamed(const char* title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    int count = countNamed(display, DefaultRootWindow(display), title);
    XCloseDisplay(display);
    return count;
}
