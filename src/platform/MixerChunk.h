#pragma once

#include <cstddef>
#include <memory>

struct Mix_Chunk;

namespace platform {

// One decoded sound (an effect or a streamed sound) in the output device's
// format, ready to be played on mixer channels.
class MixerChunk {
public:
    // Decodes WAV, AIFF, VOC, Ogg, FLAC or MP3 bytes, told by their content.
    // Null when the data is none of these (a tracker module among them) or
    // cannot be decoded, or the mixer is not open (decoding converts to the
    // device's format).
    static std::unique_ptr<MixerChunk> fromMemory(const void* bytes, std::size_t size);

    // Freeing halts every channel still playing it.
    ~MixerChunk();
    MixerChunk(const MixerChunk&) = delete;
    MixerChunk& operator=(const MixerChunk&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }

private:
    explicit MixerChunk(Mix_Chunk* chunk) : chunk_(chunk) {}
    Mix_Chunk* chunk_;
};

}  // namespace platform
