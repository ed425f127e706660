#pragma once

#include "platform/PixmanRegion.h"
#include "platform/Surface.h"
#include "platform/WindowScale.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class PresentFallback;
class XWindowImage;

// How a window's picture reaches the screen.
enum class PresentPath {
    // Decided at start-up: Renderer where the renderer is really accelerated,
    // Surface where it draws in software.
    Automatic,
    // SDL's renderer: changed parts go to a texture, the GPU scales the whole
    // texture into the window and shows it.
    Renderer,
    // The window's own surface: only the changed rectangles are scaled into it
    // and sent to the display.
    Surface,
};

// The SDL side of one top-level window: the SDL window and whichever of the
// two present paths it uses. Main thread only.
class SdlPresenter {
public:
    // Which path this machine should use: asks a hidden window's renderer
    // whether it is accelerated. description says what was found, for --verbose.
    static PresentPath choose(std::string& description);

    // x, y: where the client area's top-left goes on the screen (window coordinates
    // of SDL); the real window is clientWidth x clientHeight times scale.
    // path is Renderer or Surface; fallback, when given, decides what a window
    // whose surface cannot be had does instead.
    SdlPresenter(int x, int y, int clientWidth, int clientHeight, int scale, bool topmost, PresentPath path,
                 PresentFallback* fallback = nullptr);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    bool ok() const { return window_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    std::uint32_t sdlId() const { return sdlId_; }
    int scale() const { return scale_; }

    void show(bool visible);
    void setTitle(const std::string& title);
    void setIcon(const Surface& icon);
    void move(int x, int y);
    void setTopmost(bool on);
    // Desktop full screen, or back to a window: of the size setWindowSize asked for
    // while full screen, else the client size times the scale, set once.
    void setFullScreen(bool on);
    // Whole factors only, or as large as fits; the next present must be whole.
    void setScaleMode(ScaleMode mode);
    ScaleMode scaleMode() const { return placement_.mode(); }
    // Say on standard error where the picture goes each time that changes (--verbose):
    // what a script that clicks into the window, or a player reporting a fault, needs.
    void setVerbose(bool on) { verbose_ = on; }
    // A new whole factor for the windowed size; the window keeps its centre.
    // Full screen, it is the size the window returns to.
    void setScale(int scale);
    // The largest whole factor the windowed window holds now: what a player who
    // dragged its border chose. Full screen, the size it returns to.
    int windowedScale() const;
    // Any windowed size, centred on the work area, as a drag of the border would
    // leave it. Full screen, the size the window returns to (the last of this and
    // setScale asked for wins). And the window's size now.
    void setWindowSize(int width, int height, const SurfaceRect& workArea);
    void windowSize(int& width, int& height) const;
    void minimise();
    void restore();
    bool minimised() const;

    // Puts on the screen what changed in the buffer since the last call: only
    // pixels that differ from what was shown count. whole: the window was
    // exposed, shown or resized, so all of it (bars included) is drawn again.
    // Answers whether anything was sent to the display.
    bool present(Surface& buffer, bool whole);
    // Lets go of the buffer's damage without showing it (nobody looks); the
    // next present must then be whole.
    void discard(Surface& buffer);
    // The window's size changed: place the picture again.
    void resized();

    // Where the pointer is now, in client coordinates, wherever it is on the screen.
    void pointer(int& clientX, int& clientY) const;

    // Window coordinates to client coordinates and back.
    void toClient(int windowX, int windowY, int& clientX, int& clientY) const;
    void toWindow(int clientX, int clientY, int& windowX, int& windowY) const;

private:
    // Sets up the renderer path's renderer and texture: "" when it could, else why not.
    std::string openRenderer();
    // Narrows damage_ to the pixels that differ from shown_ and copies them there.
    void keepChanged(const Surface& buffer);
    void presentRenderer(const Surface& buffer);
    bool presentSurface(const Surface& buffer, bool whole);
    // What the surface path draws into: the window's shared image on X11 (sent
    // without waiting for the server), else SDL's window surface.
    SDL_Surface* windowSurface();
    // Scales one client rectangle into the window surface, with every window
    // pixel whose filter reaches into it; answers that window area.
    SurfaceRect scaleInto(SDL_Surface* target, const Surface& buffer, const SurfaceRect& r);
    void placeTaps();
    // Places the picture in an output of this size, and says so when asked to.
    void placeIn(int outputWidth, int outputHeight);
    // The renderer's picture blown up by the prescale factor, which the GPU
    // then shrinks smoothly to the picture's size; null when no smoothing is needed.
    SDL_Texture* wholeScaled();

    // Which client pixels one window pixel shows along one axis: a alone, or
    // a blend towards b by weight (of 256).
    struct Tap {
        int a;
        int b;
        int weight;
    };
    // The taps of every window pixel of the picture along one axis, and for
    // every client pixel the window pixels [first, end) that show it.
    struct Axis {
        std::vector<Tap> taps;
        std::vector<int> first;
        std::vector<int> end;
        // Every window pixel shows the client pixel of its own index: a row is a copy.
        bool oneToOne = false;
        void place(int clientSize, int pictureSize, bool smooth);
        // The window pixels that show any of the client pixels [from, to).
        void reach(int from, int to, int& outFirst, int& outEnd) const;
    };

    int clientWidth_;
    int clientHeight_;
    int scale_;
    // The size asked for while full screen, taken on leaving it; 0: the client size times scale_.
    int returnWidth_ = 0;
    int returnHeight_ = 0;
    PresentPath path_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int scaledFactor_ = 0;
    std::uint32_t sdlId_ = 0;
    WindowScale placement_;
    bool verbose_ = false;
    // The placement last told, so that each is told once.
    std::string told_;
    PixmanRegion damage_;
    // What the screen shows, as client pixels: a repaint of unchanged pixels
    // (the loading screen draws all of itself ten times a second) sends nothing.
    std::vector<std::uint32_t> shown_;
    // Surface path: what each window column and row of the picture shows.
    Axis columns_;
    Axis rows_;
    // scaleInto's rows: two client rows scaled across, and one converted for
    // a display of another pixel layout.
    std::vector<std::uint32_t> upper_;
    std::vector<std::uint32_t> lower_;
    std::vector<std::uint32_t> converted_;
    // The output the picture was last placed in: the window surface's, or the renderer's.
    int placedWidth_ = 0;
    int placedHeight_ = 0;
    std::unique_ptr<XWindowImage> image_;
    bool imageTried_ = false;
    std::string error_;
};

} // namespace platform
