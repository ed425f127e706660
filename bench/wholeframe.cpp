// The reference for the window figures: a plain SDL program that does what a
// game without dirty rectangles does every 40 ms, uploading a whole 640 x 480
// frame to a streaming texture and presenting it scaled into its window with
// SDL's default renderer.
//
//   bench_wholeframe SCALE [MODE]   window of SCALE times 640 x 480
//   bench_wholeframe full [MODE]    desktop full screen, the picture letterboxed
//
// MODE is how the picture is placed, as the game places its own: sharp (the
// largest whole factor that fits, the default), fill (as large as fits, by any
// factor) or auto (what the game chooses for this screen). Comparing a filled
// game with a reference that draws a smaller picture would flatter neither.
//
// It runs until it is killed or its window is closed.

#include "platform/WindowScale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_wholeframe SCALE|full [sharp|fill|auto]\n");
        return 2;
    }
    const char* modeName = argc == 3 ? argv[2] : "sharp";
    if (std::strcmp(modeName, "sharp") != 0 && std::strcmp(modeName, "fill") != 0 &&
        std::strcmp(modeName, "auto") != 0) {
        std::fprintf(stderr, "bench_wholeframe: the mode is sharp, fill or auto\n");
        return 2;
    }
    const bool full = std::strcmp(argv[1], "full") == 0;
    const int scale = full ? 1 : std::atoi(argv[1]);
    if (!full && (scale < 1 || scale > 16)) {
        std::fprintf(stderr, "bench_wholeframe: the scale is 1 to 16 or full\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_wholeframe: %s\n", SDL_GetError());
        return 1;
    }
    const int width = 640, height = 480;
    SDL_Window* window = SDL_CreateWindow("wholeframe", 0, 0, width * scale, height * scale,
                                          full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "bench_wholeframe: %s\n", SDL_GetError());
        return 1;
    }
    platform::WindowScale placement(width, height);
    if (std::strcmp(modeName, "auto") == 0) {
        SDL_Rect screen{0, 0, width, height};
        SDL_GetDisplayBounds(0, &screen);
        placement.setMode(placement.defaultMode(screen.w, screen.h));
    } else {
        placement.setMode(std::strcmp(modeName, "fill") == 0 ? platform::ScaleMode::Fill : platform::ScaleMode::Sharp);
    }
    std::vector<Uint32> frame(std::size_t(width) * height);
    Uint64 next = SDL_GetTicks64();
    for (Uint32 count = 0;; ++count) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                return 0;
        // Something moves, so that nothing can be skipped as unchanged.
        for (int y = 0; y < height; ++y)
            std::fill_n(frame.data() + std::size_t(y) * width, width, 0xFF000000u | ((y + count) & 0xFF) << 8);
        SDL_UpdateTexture(texture, nullptr, frame.data(), width * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        placement.place(w, h);
        SDL_Rect dest{placement.pictureX(), placement.pictureY(), placement.pictureWidth(), placement.pictureHeight()};
        if (count == 0) {
            // For the benchmark's table: what the reference draws.
            std::printf("picture %dx%d (%s)\n", dest.w, dest.h,
                        placement.mode() == platform::ScaleMode::Fill ? "fill" : "sharp");
            std::fflush(stdout);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
        next += 40;
        const Uint64 now = SDL_GetTicks64();
        if (next > now)
            SDL_Delay(Uint32(next - now));
        else
            next = now;
    }
}
