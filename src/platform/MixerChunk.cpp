#include "platform/MixerChunk.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

namespace platform {

std::unique_ptr<MixerChunk> MixerChunk::fromMemory(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0 || size > INT_MAX) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (chunk == nullptr) return nullptr;
    return std::unique_ptr<MixerChunk>(new MixerChunk(chunk));
}

MixerChunk::~MixerChunk() {
    Mix_FreeChunk(chunk_);
}

}  // namespace platform
