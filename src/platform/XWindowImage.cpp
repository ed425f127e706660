#include "platform/XWindowImage.h"

#include "platform/ActivityCounts.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SPRONGLE_HAVE_XSHM
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shmproto.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace platform {

#ifdef SPRONGLE_HAVE_XSHM

struct XWindowImage::X {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    // The serial of the last copy sent from the shared memory.
    unsigned long lastSend = 0;
};

namespace {

// Set when the server refuses to attach the memory (it runs in another machine or
// another IPC namespace); every other error goes to the handler that was there.
// An error handler may not ask the server anything: the extension's number is asked before.
bool gAttachRefused = false;
int gShmOpcode = -1;
XErrorHandler gOuter = nullptr;

int onAttachError(Display* display, XErrorEvent* error)
{
    if (error->request_code == gShmOpcode && error->minor_code == X_ShmAttach) {
        gAttachRefused = true;
        return 0;
    }
    return gOuter ? gOuter(display, error) : 0;
}

// The SDL pixel layout of a 32-bit pixel of this visual, or unknown.
Uint32 layoutOf(const Visual* visual)
{
    if (visual->red_mask == 0x3FF00000 && visual->green_mask == 0x000FFC00 && visual->blue_mask == 0x000003FF)
        return SDL_PIXELFORMAT_ARGB2101010;
    return SDL_MasksToPixelFormatEnum(32, Uint32(visual->red_mask), Uint32(visual->green_mask),
                                      Uint32(visual->blue_mask), 0);
}

} // namespace

std::unique_ptr<XWindowImage> XWindowImage::open(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    XWindowAttributes attributes;
    int event = 0, firstError = 0;
    if (!XShmQueryExtension(x->display) ||
        !XQueryExtension(x->display, "MIT-SHM", &gShmOpcode, &event, &firstError) ||
        !XGetWindowAttributes(x->display, x->window, &attributes))
        return nullptr;
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    x->format = layoutOf(x->visual);
    if (x->format == SDL_PIXELFORMAT_UNKNOWN || (x->depth != 24 && x->depth != 30))
        return nullptr;
    XGCValues values{};
    values.graphics_exposures = False;
    x->gc = XCreateGC(x->display, x->window, GCGraphicsExposures, &values);
    std::unique_ptr<XWindowImage> image(new XWindowImage(std::move(x)));
    // Whether the server shares memory with us at all is only known by trying.
    if (!image->surface(1, 1))
        return nullptr;
    return image;
}

XWindowImage::XWindowImage(std::unique_ptr<X> x) : x_(std::move(x)) {}

XWindowImage::~XWindowImage()
{
    release();
    if (x_->gc)
        XFreeGC(x_->display, x_->gc);
}

void XWindowImage::release()
{
    if (surface_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    if (x_->attached) {
        XShmDetach(x_->display, &x_->segment);
        // The server may still be copying from the memory: it is let go only after.
        XSync(x_->display, False);
        x_->attached = false;
    }
    if (x_->segment.shmaddr) {
        shmdt(x_->segment.shmaddr);
        x_->segment.shmaddr = nullptr;
    }
    if (x_->image) {
        x_->image->data = nullptr;
        XDestroyImage(x_->image);
        x_->image = nullptr;
    }
}

SDL_Surface* XWindowImage::surface(int width, int height)
{
    if (surface_ && surface_->w == width && surface_->h == height) {
        // Every event read since the last send carries the serial of the last request
        // the server had handled: the next frame's wake-up usually proves the copy done.
        if (LastKnownRequestProcessed(x_->display) < x_->lastSend) {
            XSync(x_->display, False);
            ActivityCounts::countPresentWait();
        }
        return surface_;
    }
    release();
    if (width <= 0 || height <= 0)
        return nullptr;
    x_->image = XShmCreateImage(x_->display, x_->visual, unsigned(x_->depth), ZPixmap, nullptr, &x_->segment,
                                unsigned(width), unsigned(height));
    if (!x_->image)
        return nullptr;
    if (x_->image->bits_per_pixel != 32 || x_->image->byte_order != LSBFirst) {
        release();
        return nullptr;
    }
    x_->segment.shmid = shmget(IPC_PRIVATE, std::size_t(x_->image->bytes_per_line) * std::size_t(height),
                               IPC_CREAT | 0600);
    if (x_->segment.shmid < 0) {
        release();
        return nullptr;
    }
    void* memory = shmat(x_->segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(x_->segment.shmid, IPC_RMID, nullptr);
        release();
        return nullptr;
    }
    x_->segment.shmaddr = static_cast<char*>(memory);
    x_->image->data = x_->segment.shmaddr;
    x_->segment.readOnly = True;
    gAttachRefused = false;
    gOuter = XSetErrorHandler(&onAttachError);
    const bool asked = XShmAttach(x_->display, &x_->segment);
    XSync(x_->display, False);
    XSetErrorHandler(gOuter);
    // Attached (or refused), the segment goes with the last process that holds it.
    shmctl(x_->segment.shmid, IPC_RMID, nullptr);
    x_->attached = asked && !gAttachRefused;
    if (!x_->attached) {
        release();
        return nullptr;
    }
    x_->lastSend = 0;
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(x_->image->data, width, height, 32, x_->image->bytes_per_line,
                                                  x_->format);
    if (!surface_)
        release();
    return surface_;
}

void XWindowImage::send(const SDL_Rect* areas, int count)
{
    if (!surface_)
        return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = areas[i];
        XShmPutImage(x_->display, x_->window, x_->gc, x_->image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h),
                     False);
    }
    x_->lastSend = NextRequest(x_->display) - 1;
    XFlush(x_->display);
}

#else

struct XWindowImage::X {};

std::unique_ptr<XWindowImage> XWindowImage::open(SDL_Window*)
{
    return nullptr;
}

XWindowImage::XWindowImage(std::unique_ptr<X> x) : x_(std::move(x)) {}

XWindowImage::~XWindowImage() = default;

void XWindowImage::release() {}

SDL_Surface* XWindowImage::surface(int, int)
{
    return nullptr;
}

void XWindowImage::send(const SDL_Rect*, int) {}

#endif

} // namespace platform
