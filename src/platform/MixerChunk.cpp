#include "platform/MixerChunk.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::uint32_t little32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void putLittle32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// SDL's WAV reader allocates what a chunk's length claims before it reads the chunk,
// so a small file claiming gigabytes would take them. A chunk that runs past the end
// is cut to the bytes that are there (and played as far as it goes), in a copy.
bool cutOverlongChunks(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& cut) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    bool changed = false;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::size_t left = size - at - 8;
        const std::uint32_t length = little32(bytes + at + 4);
        if (length > left) {
            if (!changed) cut.assign(bytes, bytes + size);
            putLittle32(cut.data() + at + 4, static_cast<std::uint32_t>(left));
            changed = true;
            break;
        }
        at += 8 + std::size_t(length) + (length & 1);
    }
    if (changed) putLittle32(cut.data() + 4, static_cast<std::uint32_t>(size - 8));
    return changed;
}

}  // namespace

std::unique_ptr<MixerChunk> MixerChunk::fromMemory(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0 || size > INT_MAX) return nullptr;
    std::vector<unsigned char> cut;
    if (cutOverlongChunks(static_cast<const unsigned char*>(bytes), size, cut)) bytes = cut.data();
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
