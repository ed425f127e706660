/*
 * Turns a mono sound into a complete 16-bit WAV held in memory. Samples are converted to integers
 * first, then libsndfile encodes them through callbacks that treat a growing byte buffer as its
 * file. The buffer and its position are shared by the callbacks through the user pointer.
 */
#include "WavWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct MemoryFile {
    Bytes bytes;
    sf_count_t position = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : memLength(user);
    f->position = std::max<sf_count_t>(0, base + offset);
    return f->position;
}

sf_count_t memRead(void* out, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    // Past the end the difference goes negative, so it is held at 0 and the read reports end of
    // file.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, memLength(user) - f->position));
    std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return n;
}

sf_count_t memWrite(const void* in, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(f->position + count);
    // Grows only when the write passes the end; after a seek back, existing bytes are overwritten
    // in place.
    if (f->bytes.size() < end)
        f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->position, in, static_cast<std::size_t>(count));
    f->position += count;
    return count;
}

sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

} // namespace

Bytes WavWriter::write(const Sound& sound)
{
    // Clamping keeps the product within a short: 1.7 becomes 32767, -1 becomes -32767, and 0.5
    // gives 16383.5, rounded to 16384.
    std::vector<short> pcm(sound.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(sound.samples[i], -1.0f, 1.0f) * 32767.0f));
    MemoryFile file;
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!out)
        throw BuildError(std::string("libsndfile cannot write a sound: ") + sf_strerror(nullptr));
    const sf_count_t written = sf_write_short(out, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    // Closing finalises the header through the callbacks, so the bytes are complete only
    // afterwards; it also precedes the throw, which would otherwise leak the handle.
    sf_close(out);
    if (written != static_cast<sf_count_t>(pcm.size()))
        throw BuildError("libsndfile wrote a sound short");
    return file.bytes;
}
