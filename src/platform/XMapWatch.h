#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace platform {

// Shows a window through SDL_ShowWindow, which waits until the X server says the
// window is mapped. A window manager that is still starting (the game started
// with the session) can take the request to map it and drop it, and SDL then
// waits for ever. While SDL waits, the watch asks the server again, once a second,
// over a connection of its own: the manager, started by then, maps the window and
// SDL's wait ends. Where SDL does not draw through X11, or the program was built
// without Xlib, it only shows the window.
class XMapWatch {
public:
    static void show(SDL_Window* window);

private:
    XMapWatch(const char* displayName, unsigned long window);
    ~XMapWatch();

    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread asker;
};

} // namespace platform
