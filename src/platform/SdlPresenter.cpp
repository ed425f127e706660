#include "platform/SdlPresenter.h"

#include "platform/SdlText.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

SdlPresenter::SdlPresenter(int x, int y, int clientWidth, int clientHeight, int scale, bool topmost)
    : clientWidth_(clientWidth), clientHeight_(clientHeight), scale_(scale), placement_(clientWidth, clientHeight)
{
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    window_ = SDL_CreateWindow("", x, y, clientWidth * scale, clientHeight * scale, flags);
    if (!window_) {
        error_ = std::string("cannot create a window: ") + SDL_GetError();
        return;
    }
    sdlId_ = SDL_GetWindowID(window_);
    SDL_SetWindowMinimumSize(window_, clientWidth / 4, clientHeight / 4);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, clientWidth,
                                 clientHeight);
    if (!texture_) {
        error_ = std::string("cannot make the window's picture: ") + SDL_GetError();
        return;
    }
    // The buffer's alpha byte is bookkeeping, not transparency: the window is opaque.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    resized();
}

SdlPresenter::~SdlPresenter()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

void SdlPresenter::show(bool visible)
{
    if (visible)
        SDL_ShowWindow(window_);
    else
        SDL_HideWindow(window_);
}

void SdlPresenter::setTitle(const std::string& title)
{
    SDL_SetWindowTitle(window_, SdlText::toUtf8(title).c_str());
}

void SdlPresenter::setIcon(const Surface& icon)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels()), icon.width(),
                                                        icon.height(), 32, icon.strideBytes(),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void SdlPresenter::move(int x, int y)
{
    SDL_SetWindowPosition(window_, x, y);
}

void SdlPresenter::setTopmost(bool on)
{
    SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE);
}

void SdlPresenter::setFullScreen(bool on)
{
    // Desktop full screen: the picture is scaled up, the display mode stays.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on)
        SDL_SetWindowSize(window_, clientWidth_ * scale_, clientHeight_ * scale_);
    resized();
}

void SdlPresenter::setScale(int scale)
{
    scale_ = scale;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const int width = clientWidth_ * scale, height = clientHeight_ * scale;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, std::max(0, x + (w - width) / 2), std::max(0, y + (h - height) / 2));
    resized();
}

int SdlPresenter::windowedScale() const
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        return scale_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return WindowScale(clientWidth_, clientHeight_).largestFit(w, h);
}

void SdlPresenter::minimise()
{
    SDL_MinimizeWindow(window_);
}

void SdlPresenter::restore()
{
    SDL_RestoreWindow(window_);
}

bool SdlPresenter::minimised() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlPresenter::upload(Surface& buffer)
{
    if (!buffer.takeDamage(damage_))
        return false;
    damage_.intersect(SurfaceRect{0, 0, clientWidth_, clientHeight_});
    std::lock_guard<std::mutex> hold(buffer.mutex());
    for (const SurfaceRect& r : damage_.rectangles()) {
        SDL_Rect area{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_, &area, buffer.row(r.y) + r.x, buffer.strideBytes());
    }
    return true;
}

void SdlPresenter::present()
{
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dest{placement_.pictureX(), placement_.pictureY(), placement_.pictureWidth(),
                  placement_.pictureHeight()};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

void SdlPresenter::resized()
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0)
        placement_.place(w, h);
}

void SdlPresenter::pointer(int& clientX, int& clientY) const
{
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    toClient(gx - wx, gy - wy, clientX, clientY);
}

void SdlPresenter::toClient(int windowX, int windowY, int& clientX, int& clientY) const
{
    placement_.toClient(windowX, windowY, clientX, clientY);
}

void SdlPresenter::toWindow(int clientX, int clientY, int& windowX, int& windowY) const
{
    placement_.toWindow(clientX, clientY, windowX, windowY);
}

} // namespace platform
