// Input for bench/window.sh: what a player's click or key press would send to
// a window, through the X server (this machine has no input device to press).
//
//   bench_xsend WINDOW click X Y     the left button at window position X, Y
//   bench_xsend WINDOW key KEYSYM    a key press and release ("p", "Escape"), to the
//                                    window given the keyboard focus first, as a
//                                    player's keys go to the window they clicked on
//   bench_xsend WINDOW pixel X Y     print the colour the screen shows at window position
//                                    X, Y as RRGGBB, so that the script can see where the
//                                    game stands before it measures
//   bench_xsend WINDOW focus         raise the window and give it the keyboard focus, as a
//                                    player's click on it would (what another window covers
//                                    cannot be read)
//   bench_xsend WINDOW minimise      minimise the window, as its minimise box does
//   bench_xsend WINDOW restore       show it again, as a click on its task-bar entry does

#include "support/XDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool isClick = argc == 5 && std::strcmp(argv[2], "click") == 0;
    const bool isKey = argc == 4 && std::strcmp(argv[2], "key") == 0;
    const bool isPixel = argc == 5 && std::strcmp(argv[2], "pixel") == 0;
    const bool isFocus = argc == 3 && std::strcmp(argv[2], "focus") == 0;
    const bool isMinimise = argc == 3 && std::strcmp(argv[2], "minimise") == 0;
    const bool isRestore = argc == 3 && std::strcmp(argv[2], "restore") == 0;
    if (!isClick && !isKey && !isPixel && !isFocus && !isMinimise && !isRestore) {
        std::fprintf(stderr, "usage: bench_xsend WINDOW click X Y | bench_xsend WINDOW key KEYSYM | "
                             "bench_xsend WINDOW pixel X Y | bench_xsend WINDOW focus | "
                             "bench_xsend WINDOW minimise | bench_xsend WINDOW restore\n");
        return 2;
    }
    support::XDisplay display;
    if (!display.open()) {
        std::fprintf(stderr, "bench_xsend: cannot open the display\n");
        return 1;
    }
    const unsigned long window = std::strtoul(argv[1], nullptr, 0);
    if (isPixel) {
        const long colour = display.pixel(window, std::atoi(argv[3]), std::atoi(argv[4]));
        if (colour < 0) {
            std::fprintf(stderr, "bench_xsend: cannot read the window's pixel\n");
            return 1;
        }
        std::printf("%06lX\n", colour);
        return 0;
    }
    if (isMinimise || isRestore) {
        const bool sent = isMinimise ? display.minimise(window) : display.restore(window);
        if (!sent)
            std::fprintf(stderr, "bench_xsend: not sent\n");
        return sent ? 0 : 1;
    }
    bool sent = display.focus(window);
    if (isClick)
        sent = sent && display.click(window, std::atoi(argv[3]), std::atoi(argv[4]));
    else if (isKey)
        sent = sent && display.key(window, XStringToKeysym(argv[3]));
    if (!sent)
        std::fprintf(stderr, "bench_xsend: not sent\n");
    return sent ? 0 : 1;
}
