#include "platform/SdlVideo.h"

#include "platform/MessageBox.h"
#include "platform/XErrorGuard.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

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
    // Bytes per pixel, not colour bits: a desktop of 24 colour bits keeps its
    // pixels in 32 bits, which is what a 32-bit screen meant to the game.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 32;
    return SDL_BYTESPERPIXEL(mode.format) * 8;
}

int SdlVideo::largestScale()
{
    SurfaceRect work = workArea();
    return WindowScale(640, 480).largestFit(work.width, work.height);
}

} // namespace platform
