#include "platform/MixerChunk.h"

#include "platform/Mixer.h"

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

// Only sounds that end are decoded whole. SDL_mixer takes anything it does not
// know for a tracker module, and a module that jumps back to its start decodes
// without end (MIDI loops as well). So the kind is read from the first bytes,
// as SDL_mixer reads it, and everything else is refused before it gets there.
// A loop marked inside an Ogg, FLAC or MP3 file is decoded once by SDL_mixer.
bool endingSound(const unsigned char* bytes, std::size_t size) {
    if (size < 12) return false;
    const auto is = [&](std::size_t at, const char* magic) { return std::memcmp(bytes + at, magic, std::strlen(magic)) == 0; };
    if (is(0, "RIFF") && is(8, "WAVE")) return true;
    if (is(0, "FORM") && (is(8, "AIFF") || is(8, "AIFC"))) return true;
    if (size >= 20 && is(0, "Creative Voice File")) return true;
    if (is(0, "OggS") || is(0, "fLaC") || is(0, "ID3")) return true;
    // An MPEG audio frame, tested as SDL_mixer tests it.
    return bytes[0] == 0xFF && (bytes[1] & 0xE6) == 0xE2;
}

}  // namespace

std::unique_ptr<MixerChunk> MixerChunk::fromMemory(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0 || size > INT_MAX) return nullptr;
    if (!endingSound(static_cast<const unsigned char*>(bytes), size)) return nullptr;
    std::vector<unsigned char> cut;
    if (cutOverlongChunks(static_cast<const unsigned char*>(bytes), size, cut)) bytes = cut.data();
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr) return nullptr;
    // The mixer converts a sound to what its device takes, so it needs the device open;
    // it is let go again once nothing has been heard for a while.
    Mixer::keepDeviceOpen();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (chunk == nullptr) return nullptr;
    return std::unique_ptr<MixerChunk>(new MixerChunk(chunk));
}

MixerChunk::~MixerChunk() {
    Mix_FreeChunk(chunk_);
}

}  // namespace platform
