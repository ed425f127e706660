#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace platform {

// A window's picture in memory shared with the X server, sent without waiting for
// the server's answer. SDL's own window surface ends every update with a round
// trip (XSync), so that the window thread sleeps a second time each frame until the
// server has copied the pixels. Here a send only queues the copy; before the memory
// is written again, the serial numbers of what the server has sent back since (the
// next frame's wake-up event is enough) show whether it has read the last copy, and
// only when they do not is the answer waited for. Main thread only.
class XWindowImage {
public:
    // Null where the window is not on X11, the server shares no memory with this
    // process (a display over the network), or the program was built without Xlib:
    // SDL's window surface is then used as before.
    static std::unique_ptr<XWindowImage> open(SDL_Window* window);
    ~XWindowImage();
    XWindowImage(const XWindowImage&) = delete;
    XWindowImage& operator=(const XWindowImage&) = delete;

    // The picture to draw into, width x height pixels in the window's own layout,
    // made again when the size changes; safe to write: the server has read every
    // send. Null when no memory of that size could be had.
    SDL_Surface* surface(int width, int height);
    // Queues the copy of these areas of the surface to the window and flushes it.
    void send(const SDL_Rect* areas, int count);

private:
    struct X;
    explicit XWindowImage(std::unique_ptr<X> x);
    // Lets go of the shared memory once the server has finished with it.
    void release();

    std::unique_ptr<X> x_;
    SDL_Surface* surface_ = nullptr;
};

} // namespace platform
