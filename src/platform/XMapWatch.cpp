/*
 * Runs SDL_ShowWindow on the calling thread while a helper thread repeats the map request. The
 * watch lives just as long as that call: its destructor sets done, wakes the helper and joins it.
 */
#include "platform/XMapWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SPRONGLE_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <chrono>
#include <string>

namespace platform {

void XMapWatch::show(SDL_Window* window)
{
#ifdef SPRONGLE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && SDL_GetWindowWMInfo(window, &info) &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        XMapWatch watch(XDisplayString(info.info.x11.display), info.info.x11.window);
        SDL_ShowWindow(window);
        return;
    }
#endif
    SDL_ShowWindow(window);
}

#ifdef SPRONGLE_HAVE_X11
XMapWatch::XMapWatch(const char* displayName, unsigned long window)
{
    // The name is copied, as it belongs to SDL's connection.
    asker = std::thread([this, name = std::string(displayName), window] {
        Display* own = nullptr;
        std::unique_lock<std::mutex> lock(mutex);
        // The first request usually does it: ask again only once SDL has waited a while.
        while (!wake.wait_for(lock, std::chrono::seconds(1), [this] { return done; })) {
            // Opened at the first timeout, so a window mapped within a second costs no extra
            // connection; later rounds reuse it. If it cannot be opened, the helper ends and SDL
            // waits on alone.
            if (!own && !(own = XOpenDisplay(name.c_str())))
                return;
            XMapRaised(own, window);
            XFlush(own);
        }
        if (own)
            XCloseDisplay(own);
    });
}

XMapWatch::~XMapWatch()
{
    {
        // Set under the mutex, so that the helper cannot test done, miss the change and sleep
        // through the notify.
        std::lock_guard<std::mutex> hold(mutex);
        done = true;
    }
    wake.notify_one();
    asker.join();
}
#endif

} // namespace platform
