#pragma once

#include "platform/PixmanRegion.h"
#include "platform/Surface.h"
#include "platform/WindowScale.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// The SDL side of one top-level window: the SDL window, its renderer and a
// streaming texture the size of the client buffer. Changed parts of the buffer
// are uploaded, then the whole texture is drawn scaled into the window. Main
// thread only.
class SdlPresenter {
public:
    // x, y: where the client area's top-left goes on the screen (window coordinates
    // of SDL); the real window is clientWidth x clientHeight times scale.
    SdlPresenter(int x, int y, int clientWidth, int clientHeight, int scale, bool topmost);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    bool ok() const { return texture_ != nullptr; }
    const std::string& error() const { return error_; }
    std::uint32_t sdlId() const { return sdlId_; }
    int scale() const { return scale_; }

    void show(bool visible);
    void setTitle(const std::string& title);
    void setIcon(const Surface& icon);
    void move(int x, int y);
    void setTopmost(bool on);
    void setFullScreen(bool on);
    // A new whole factor for the windowed size; the window keeps its centre.
    // Full screen, it is the size the window returns to.
    void setScale(int scale);
    // The largest whole factor the windowed window holds now: what a player who
    // dragged its border chose. Full screen, the size it returns to.
    int windowedScale() const;
    void minimise();
    void restore();
    bool minimised() const;

    // Copies the damaged parts of the buffer to the texture; answers whether
    // anything changed on screen.
    bool upload(Surface& buffer);
    // Draws the texture into the window and shows it.
    void present();
    // The window's size changed: place the picture again.
    void resized();

    // Where the pointer is now, in client coordinates, wherever it is on the screen.
    void pointer(int& clientX, int& clientY) const;

    // Window coordinates to client coordinates and back.
    void toClient(int windowX, int windowY, int& clientX, int& clientY) const;
    void toWindow(int clientX, int clientY, int& windowX, int& windowY) const;

private:
    int clientWidth_;
    int clientHeight_;
    int scale_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t sdlId_ = 0;
    WindowScale placement_;
    PixmanRegion damage_;
    std::string error_;
};

} // namespace platform
