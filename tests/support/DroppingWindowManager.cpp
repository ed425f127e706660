/*
 * Takes the window manager's role on a display and answers its requests on a thread of its own.
 * The constructor finishes with the connection before it starts the loop, which alone uses it
 * until the destructor has set the flag and joined the thread. The counters are atomic, as the
 * test may read them meanwhile.
 */
#include "support/DroppingWindowManager.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <set>

namespace support {

namespace {

bool gRefused = false;

// Another manager has the screen: SubstructureRedirect is refused.
int onTakeOverError(Display*, XErrorEvent*)
{
    gRefused = true;
    return 0;
}

}  // namespace

DroppingWindowManager::DroppingWindowManager(const std::string& display)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d)
        return;
    gRefused = false;
    // Xlib's default handler would end the test process on a refusal. Handlers are process-wide,
    // so the old one is put back straight after.
    XErrorHandler previous = XSetErrorHandler(&onTakeOverError);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
    // Waits for the server's answer, so that a refusal arrives while this handler is still in
    // place.
    XSync(d, False);
    XSetErrorHandler(previous);
    if (gRefused) {
        XCloseDisplay(d);
        return;
    }
    connection = d;
    loop = std::thread([this] { run(); });
}

DroppingWindowManager::~DroppingWindowManager()
{
    stopping = true;
    if (loop.joinable())
        loop.join();
    if (connection)
        XCloseDisplay(connection);
}

void DroppingWindowManager::run()
{
    std::set<Window> seen;
    pollfd server{ConnectionNumber(connection), POLLIN, 0};
    while (!stopping) {
        // Events already read into Xlib's queue would not wake poll, so the queue has to be empty
        // before waiting.
        if (XPending(connection) == 0) {
            // Woken now and then to see whether the test is done with it.
            poll(&server, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(connection, &e);
        if (e.type == MapRequest) {
            requests++;
            if (seen.insert(e.xmaprequest.window).second) {
                drops++;
                continue;
            }
            XMapWindow(connection, e.xmaprequest.window);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = r.x;
            changes.y = r.y;
            changes.width = r.width;
            changes.height = r.height;
            changes.border_width = r.border_width;
            changes.sibling = r.above;
            changes.stack_mode = r.detail;
            // value_mask tells which of the fields were asked for; the server ignores the others.
            XConfigureWindow(connection, r.window, static_cast<unsigned>(r.value_mask), &changes);
        }
        XFlush(connection);
    }
}

}  // namespace support
