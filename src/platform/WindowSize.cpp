/*
 * Reads and changes the real SDL size of a window, looked up through the SDL window id that
 * WindowSystem gives; a child's id leads to its top-level window.
 */
#include "platform/WindowSize.h"

#include "platform/SdlVideo.h"
#include "platform/WindowSystem.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

SDL_Window* sdlWindow(WindowId window)
{
    std::uint32_t id = 0;
    int x = 0, y = 0;
    if (!WindowSystem::onMainThread() || !WindowSystem::toSdlWindow(window, 0, 0, id, x, y))
        return nullptr;
    return SDL_GetWindowFromID(id);
}

} // namespace

ScaleMode WindowSize::screenDefault()
{
    return SdlVideo::screenDefaultMode();
}

void WindowSize::set(WindowId window, int width, int height)
{
    SDL_Window* w = sdlWindow(window);
    if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) || width <= 0 || height <= 0)
        return;
    const SurfaceRect work = WindowSystem::workArea();
    SDL_SetWindowSize(w, width, height);
    // On a work area 1920 wide at x 0, a window 1280 wide goes to x 320; one wider than the area
    // starts at its left edge, because max() holds the offset at 0.
    SDL_SetWindowPosition(w, work.x + std::max(0, (work.width - width) / 2),
                          work.y + std::max(0, (work.height - height) / 2));
}

bool WindowSize::get(WindowId window, int& width, int& height)
{
    SDL_Window* w = sdlWindow(window);
    if (!w)
        return false;
    SDL_GetWindowSize(w, &width, &height);
    return true;
}

} // namespace platform
