/*
 * Installs two process-wide Xlib handlers: one swallows a single kind of error and passes the rest
 * on, the other leaves the process once the connection is lost.
 */
#include "platform/XErrorGuard.h"

#ifdef SPRONGLE_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace platform {

#ifdef SPRONGLE_HAVE_X11
namespace {

XErrorHandler gPrevious = nullptr;

int onXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

int onDisplayLost(Display* display)
{
    const char* name = display ? XDisplayString(display) : nullptr;
    std::fprintf(stderr, "sprongle: the display %s went away; quitting\n", name ? name : "");
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void XErrorGuard::install()
{
    XErrorHandler old = XSetErrorHandler(&onXError);
    // On a second install the handler found is onXError itself; kept as gPrevious, it would call
    // itself without end.
    if (old != &onXError)
        gPrevious = old;
    XSetIOErrorHandler(&onDisplayLost);
}
#else
void XErrorGuard::install() {}
#endif

} // namespace platform
