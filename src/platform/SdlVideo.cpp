#include "platform/SdlVideo.h"

#include "platform/MessageBox.h"
#include "platform/XErrorGuard.h"

#include <SDL.h>

#ifdef SPRONGLE_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <cstdlib>

namespace platform {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// The bits per pixel the X server SDL draws on stores its screen's depth in,
// asked over a connection of its own; 0 when SDL does not draw through X11.
int xStoredBits()
{
#ifdef SPRONGLE_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0)
        return 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const int depth = DefaultDepth(display, DefaultScreen(display));
    int count = 0, bits = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth)
                bits = formats[i].bits_per_pixel;
        XFree(formats);
    }
    XCloseDisplay(display);
    return bits;
#else
    return 0;
#endif
}

} // namespace

bool SdlVideo::open(const WindowSystem::Options& options, std::string& error)
{
    headless_ = options.headless;
    verbose_ = options.verbose;
    fallback_ = PresentFallback(options.verbose);
    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Nothing is shown: the plain software renderer does, without loading a GL stack.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        MessageBox::setHeadless(true);
    }
    // Closing the last window is the game's to handle, through its close request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The first click on an inactive window is a click in the game, as a person expects.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!options.headless)
        XErrorGuard::install();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("cannot open the display (") + SDL_GetError() + "); --headless runs without one";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    invisible_ = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if ((!options.headless && !displayUsable(driver, error)) || !choosePresentPath(options.present, error)) {
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    scale_ = options.scale;
    scaleChosen_ = options.scale > 0;
    if (scale_ <= 0)
        scale_ = options.headless ? 1 : largestScale();
    scaleModeChosen_ = options.scaleMode.has_value();
    if (options.scaleMode) {
        scaleMode_ = *options.scaleMode;
    } else {
        scaleMode_ = screenDefaultMode();
    }
    return true;
}

ScaleMode SdlVideo::screenDefaultMode()
{
    SDL_Rect screen{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &screen);
    return WindowScale(640, 480).defaultMode(screen.w, screen.h);
}

bool SdlVideo::displayUsable(const char* driver, std::string& error) const
{
    // Without a display SDL falls back to drawing nowhere; a player would
    // see nothing at all. Only a driver asked for by name may do that.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!invisible_ || (asked && SDL_strcasecmp(asked, driver) == 0))
        return true;
    // A display that is named but cannot be reached (a server gone or
    // refusing) is a different trouble from none at all: say which.
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland))
        error = std::string("cannot open the display (DISPLAY=") + (x11 ? x11 : "") +
                ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + "); --headless runs without one";
    else
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); --headless runs "
                "without one";
    return false;
}

// How windows will reach the screen: what was asked for (the option, else
// SPRONGLE_PRESENT), else what suits this machine's renderer.
bool SdlVideo::choosePresentPath(PresentPath asked, std::string& error)
{
    const char* from = "--present";
    if (asked == PresentPath::Automatic) {
        const char* env = SDL_getenv("SPRONGLE_PRESENT");
        from = "SPRONGLE_PRESENT";
        if (env && *env && !WindowSystem::parsePresentPath(env, asked)) {
            error = std::string("SPRONGLE_PRESENT is '") + env + "'; it takes auto, gpu or surface";
            return false;
        }
    }
    if (headless_) {
        presentPath_ = PresentPath::Surface;
        presentDescription_ = "none (headless)";
    } else if (asked == PresentPath::Automatic) {
        presentPath_ = SdlPresenter::choose(presentDescription_);
    } else {
        presentPath_ = asked;
        presentDescription_ = std::string(asked == PresentPath::Renderer ? "the renderer, whole picture"
                                                                         : "changed rectangles through the "
                                                                           "window surface") +
                              " (asked for by " + from + ")";
    }
    // The window surface must be the display's own, not a texture of a renderer
    // that SDL would otherwise put behind it and present whole.
    if (presentPath_ == PresentPath::Surface)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}

void SdlVideo::closeTimers()
{
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

void SdlVideo::close()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SurfaceRect SdlVideo::workArea()
{
    SDL_Rect r{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0)
        SDL_GetDisplayBounds(0, &r);
    return {r.x, r.y, r.w, r.h};
}

int SdlVideo::screenBitsPerPixel()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 32;
    return bitsPerPixel(mode.format, mode.format == SDL_PIXELFORMAT_UNKNOWN ? xStoredBits() : 0);
}

int SdlVideo::bitsPerPixel(std::uint32_t format, int xBits)
{
    // Bytes per pixel, not colour bits: a desktop of 24 colour bits keeps its
    // pixels in 32 bits, which is what a 32-bit screen meant to the game.
    if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) > 0)
        return SDL_BYTESPERPIXEL(format) * 8;
    // A layout SDL has no name for (an X screen of 10 bits a colour): what the
    // server stores it in, else a screen like any desktop's of today.
    return xBits > 0 ? xBits : 32;
}

int SdlVideo::largestScale()
{
    SurfaceRect work = workArea();
    return WindowScale(640, 480).largestFit(work.width, work.height);
}

} // namespace platform
