/*
 * Drives and inspects windows through one Xlib connection, held from constructor to destructor.
 * click(), key() and type() work out a position, keycode or modifiers and leave the sending to
 * pressAndRelease(). Requests that change a window end in XSync: the server has handled them on
 * return, though the window's client or a window manager may still have to react. Colours come
 * back through XGetImage and rgbOf(), which makes them comparable whatever the screen's depth.
 * Without a connection, the methods that need it report failure before calling Xlib.
 */
#include "support/XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/Command.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace support {

namespace {

// Counts the window itself and everything below it, by recursion. The whole tree is walked because
// a window manager may put a client's window inside a frame of its own, where it is no longer a
// child of the root.
int countNamed(Display* display, Window window, const char* title)
{
    int count = 0;
    char* name = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display, window, &name) && name) {
        // Viewable means mapped with all its ancestors mapped too, so a minimised or hidden window
        // with the right title is not counted.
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

// Sends a press and its release to the window, as events of the two types in the
// `part` of the event (xbutton, xkey) with its common fields filled and the rest by
// `fill`, then waits until the server has handled them.
template <class Part, class Fill>
bool pressAndRelease(Display* display, Window window, Part XEvent::*part, int pressType, int releaseType,
                     long pressMask, long releaseMask, Fill fill)
{
    bool sent = true;
    for (int type : {pressType, releaseType}) {
        // Zeroed for each event, so fields that `fill` leaves alone, such as the modifier state in
        // key(), are 0.
        XEvent e{};
        Part& event = e.*part;
        event.type = type;
        event.display = display;
        event.window = window;
        event.root = DefaultRootWindow(display);
        event.same_screen = True;
        fill(event, type);
        // XSendEvent stands before `sent`, so the release goes out even when the press failed; the
        // other way round it would be skipped.
        sent = XSendEvent(display, window, True, type == pressType ? pressMask : releaseMask, &e) && sent;
    }
    XSync(display, False);
    return sent;
}

// One channel of a pixel as 8 bits: the top 8 of a wider channel (10 bits a colour
// on a deep screen), a narrower one widened.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    // Without this the search for the lowest set bit would not end.
    if (!mask)
        return 0;
    int shift = 0, bits = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    while ((mask >> (shift + bits)) & 1)
        ++bits;
    const unsigned long value = (pixel & mask) >> shift;
    // Ten bits, value 1023: shifted right by 2, that is 255.
    if (bits >= 8)
        return std::uint32_t(value >> (bits - 8));
    // For the mask 0xF800, shift is 11 and bits is 5: a value of 31 becomes 255 and 16 becomes
    // 131. Scaling, unlike a plain shift, lets a full channel reach 255.
    return std::uint32_t(value * 255 / ((1ul << bits) - 1));
}

// A pixel of the image as 0xRRGGBB, by the image's own channel masks.
std::uint32_t rgbOf(const XImage& image, unsigned long pixel)
{
    return channel(pixel, image.red_mask) << 16 | channel(pixel, image.green_mask) << 8 |
           channel(pixel, image.blue_mask);
}

}  // namespace

// A null name makes Xlib take the display from DISPLAY. The result is null when it cannot be
// opened.
XDisplay::XDisplay() : display(XOpenDisplay(nullptr)) {}

XDisplay::~XDisplay()
{
    if (display)
        XCloseDisplay(display);
}

bool XDisplay::click(unsigned long window, int x, int y)
{
    if (!display)
        return false;
    // The pointer really moves there (SDL takes a press's position from the
    // pointer's motion); the buttons are sent, as nothing can press them here.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    // The move is handled by the server before the press is sent, so the two cannot be taken in
    // the wrong order.
    XSync(display, False);
    return pressAndRelease(display, window, &XEvent::xbutton, ButtonPress, ButtonRelease, ButtonPressMask,
                           ButtonReleaseMask, [&](XButtonEvent& e, int type) {
                               e.x = x;
                               e.y = y;
                               e.button = Button1;
                               // X gives the button state as it was just before the event: nothing
                               // held at the press, button 1 held at the release.
                               e.state = type == ButtonRelease ? Button1Mask : 0;
                           });
}

// Sends the key without modifiers, so a symbol that needs Shift arrives as the key's plain one;
// type() looks up the level as well. A symbol that no key has gives code 0 and false.
bool XDisplay::key(unsigned long window, unsigned long keysym)
{
    // NoSymbol has keycodes too: the keyboard's unused ones.
    const KeyCode code = display && keysym != NoSymbol ? XKeysymToKeycode(display, KeySym(keysym)) : 0;
    if (!code)
        return false;
    return pressAndRelease(display, window, &XEvent::xkey, KeyPress, KeyRelease, KeyPressMask, KeyReleaseMask,
                           [&](XKeyEvent& e, int) { e.keycode = code; });
}

bool XDisplay::type(unsigned long window, unsigned long keysym)
{
    if (!display)
        return false;
    // The four levels of a key: plain, Shift, AltGr (level three, on Mod5) and both.
    constexpr unsigned int kLevelState[] = {0, ShiftMask, Mod5Mask, ShiftMask | Mod5Mask};
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    // Levels are the outer loop, so the plainest way to type a symbol wins over one with
    // modifiers. On a US layout "a" is found at level 0 and "A" at level 1, sent with ShiftMask.
    for (int level = 0; level < 4; ++level)
        for (int code = low; code <= high; ++code)
            if (XkbKeycodeToKeysym(display, KeyCode(code), 0, level) == KeySym(keysym))
                return pressAndRelease(display, window, &XEvent::xkey, KeyPress, KeyRelease, KeyPressMask,
                                       KeyReleaseMask, [&](XKeyEvent& e, int) {
                                           e.keycode = unsigned(code);
                                           // No modifier key is pressed; the event only says that
                                           // it is held.
                                           e.state = kLevelState[level];
                                       });
    return false;
}

bool XDisplay::setLayout(const char* layout)
{
    // This goes past the object's own connection: setxkbmap opens one itself, and the layout
    // changes for the whole server.
    return Command::run(std::string("setxkbmap ") + layout).exitedWith(0);
}

bool XDisplay::focus(unsigned long window)
{
    if (!display)
        return false;
    XRaiseWindow(display, window);
    // X refuses the focus to a window that is not viewable. Should this one be hidden later, the
    // focus goes to its parent.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    return true;
}

unsigned long XDisplay::focused()
{
    if (!display)
        return 0;
    Window window = None;
    int revertTo = 0;
    XGetInputFocus(display, &window, &revertTo);
    // PointerRoot (1) and None (0) are no window.
    return window == PointerRoot ? 0 : window;
}

unsigned long XDisplay::openWindow(const char* title, int width, int height)
{
    if (!display)
        return 0;
    // The window belongs to this connection, so the server destroys it when the destructor closes
    // the display.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                                              unsigned(height), 0, BlackPixel(display, DefaultScreen(display)),
                                              WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, title);
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

bool XDisplay::resize(unsigned long window, int width, int height)
{
    if (!display)
        return false;
    XResizeWindow(display, window, unsigned(width), unsigned(height));
    XSync(display, False);
    return true;
}

bool XDisplay::minimise(unsigned long window)
{
    if (!display)
        return false;
    // This is a request to a window manager, sent by way of the root window; success means that it
    // was sent, not that the window is minimised.
    const bool asked = XIconifyWindow(display, window, DefaultScreen(display)) != 0;
    XSync(display, False);
    return asked;
}

bool XDisplay::restore(unsigned long window)
{
    if (!display)
        return false;
    // Mapping a minimised window again is how a client asks the window manager to bring it back.
    XMapRaised(display, window);
    XSync(display, False);
    return true;
}

bool XDisplay::close(unsigned long window)
{
    if (!display)
        return false;
    // Asks the client to close the window itself, as a title bar's close button does, instead of
    // destroying it from outside.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, whatever
    // events it has selected.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
    XSync(display, False);
    return sent;
}

bool XDisplay::icon(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& argb)
{
    if (!display)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Up to 16 Mi values: far more than any icon of the game.
    const bool read = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 24,
                                         False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success;
    // A missing property also reads as Success, but with type None and format 0. The first two
    // values are the width and height.
    bool found = read && type == XA_CARDINAL && format == 32 && count >= 2;
    if (found) {
        // Format 32 comes as longs, whatever their size.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        // Both are written before they are checked, so they may have changed even when the result
        // is false.
        width = int(values[0]);
        height = int(values[1]);
        // A 32x32 icon needs 2 + 1024 = 1026 values. More may follow, as the property can hold
        // several icons; the first is taken.
        found = width > 0 && height > 0 &&
                count >= 2 + static_cast<unsigned long>(width) * static_cast<unsigned long>(height);
        if (found)
            argb.assign(values + 2, values + 2 + size_t(width) * size_t(height));
    }
    if (data)
        XFree(data);
    return found;
}

long XDisplay::pixel(unsigned long window, int x, int y)
{
    if (!display)
        return -1;
    // No colour is negative, so -1 stays distinct from black, which is 0.
    long colour = -1;
    if (XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
        colour = long(rgbOf(*image, XGetPixel(image, 0, 0)));
        XDestroyImage(image);
    }
    return colour;
}

bool XDisplay::picture(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& rgb)
{
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, window, &attributes))
        return false;
    // X can refuse this for a window that is not viewable or reaches beyond the screen.
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    width = attributes.width;
    height = attributes.height;
    // Row after row from the top: in a picture 100 wide, the pixel at x 5, y 2 has index 205.
    rgb.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = rgbOf(*image, XGetPixel(image, x, y));
    XDestroyImage(image);
    return true;
}

int XDisplay::countWindowsNamed(const char* title)
{
    // Without a display the answer is -1, so that it cannot pass for "no such window", which is 0.
    return display ? countNamed(display, DefaultRootWindow(display), title) : -1;
}

}  // namespace support
