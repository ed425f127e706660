// Input for bench/window.sh: what a player's click or key press would send to
// a window, through the X server (this machine has no input device to press).
//
//   bench_xsend WINDOW click X Y     the left button at window position X, Y
//   bench_xsend WINDOW key KEYSYM    a key press and release ("p", "Escape")

#include "support/XDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool isClick = argc == 5 && std::strcmp(argv[2], "click") == 0;
    const bool isKey = argc == 4 && std::strcmp(argv[2], "key") == 0;
    if (!isClick && !isKey) {
        std::fprintf(stderr, "usage: bench_xsend WINDOW click X Y | bench_xsend WINDOW key KEYSYM\n");
        return 2;
    }
    support::XDisplay display;
    if (!display.open()) {
        std::fprintf(stderr, "bench_xsend: cannot open the display\n");
        return 1;
    }
    const unsigned long window = std::strtoul(argv[1], nullptr, 0);
    const bool sent = isClick ? display.click(window, std::atoi(argv[3]), std::atoi(argv[4]))
                              : display.key(window, XStringToKeysym(argv[3]));
    if (!sent)
        std::fprintf(stderr, "bench_xsend: not sent\n");
    return sent ? 0 : 1;
}
