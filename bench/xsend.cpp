// Input for bench/window.sh: what a player's click or key press would send to
// a window, through the X server (this machine has no input device to press).
//
//   bench_xsend WINDOW click X Y     the left button at window position X, Y
//   bench_xsend WINDOW key KEYSYM    a key press and release ("p", "Escape")

#include "XClick.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

bool key(Display* display, Window window, const char* name)
{
    KeySym sym = XStringToKeysym(name);
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!code)
        return false;
    bool sent = true;
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = display;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(display);
        e.xkey.keycode = code;
        e.xkey.same_screen = True;
        sent = XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e) && sent;
    }
    return sent;
}

} // namespace

int main(int argc, char** argv)
{
    const bool isClick = argc == 5 && std::strcmp(argv[2], "click") == 0;
    const bool isKey = argc == 4 && std::strcmp(argv[2], "key") == 0;
    if (!isClick && !isKey) {
        std::fprintf(stderr, "usage: bench_xsend WINDOW click X Y | bench_xsend WINDOW key KEYSYM\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_xsend: cannot open the display\n");
        return 1;
    }
    Window window = Window(std::strtoul(argv[1], nullptr, 0));
    bool sent = isClick ? sendXClick(window, std::atoi(argv[3]), std::atoi(argv[4])) : key(display, window, argv[3]);
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent)
        std::fprintf(stderr, "bench_xsend: not sent\n");
    return sent ? 0 : 1;
}
