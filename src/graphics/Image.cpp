/*
 * Turns named assets or bytes in memory into pixels. A name goes through the installed opener to a
 * Reader, load() gathers its bytes, and decode() picks a decoder by the leading bytes and takes
 * over the surface it makes. The raw pixel pointer belongs to that surface, so the two are set and
 * cleared together. Failures end up as text in the image, not as exceptions.
 */
#include "graphics/Image.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/GifDecoder.h"
#include "graphics/GraphicsI.h"
#include "platform/JpegDecoder.h"
#include "platform/PngDecoder.h"
#include "runtime/Exception.h"

namespace {

// Plain files until the resources layer installs its streams.
Image::Reader openFile(const lang::String& name) {
    if (name.startsWith("+")) return {};
    struct stat info;
    // Only regular files count, as fopen can succeed on a directory.
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    // std::function needs a copyable target, so the file is shared and closes with the last copy
    // of the Reader. The deleter also runs for a null pointer, hence its test.
    std::shared_ptr<FILE> file(std::fopen(name.c_str(), "rb"), [](FILE* f) {
        if (f) std::fclose(f);
    });
    if (!file) return {};
    return [file](unsigned char* buffer, int room) -> int {
        size_t n = std::fread(buffer, 1, static_cast<size_t>(room), file.get());
        // Bytes that arrived before an error are handed over first; only a read that gives nothing
        // throws.
        if (n == 0 && std::ferror(file.get())) throw new lang::Exception("File error");
        return static_cast<int>(n);
    };
}

Image::Opener& opener() {
    static Image::Opener current = openFile;
    return current;
}

}  // namespace

void Image::setOpener(Opener o) {
    opener() = o ? std::move(o) : Opener(openFile);
}

Image::Image(const lang::String& name) : name(name) {
    load();
}

Image::Image(const uint8_t* data, int length) {
    decode(data, length);
}

Image::Image(int w, int h, bool) : bitmap(platform::Surface::create(w, h)) {
    // When no surface could be made, the size stays 0 by 0.
    if (bitmap) {
        pixels = bitmap->pixels();
        width = w;
        height = h;
    }
}

Image::~Image() {
    unload();
}

void Image::setAlpha(bool on) {
    if (pixels) alpha = on;
}

lang::Ref<GraphicsI> Image::getGraphics() {
    return lang::adopt(new GraphicsI(this, nullptr));
}

CDC* Image::getDC() {
    // The context shares ownership of the surface, so it can outlive unload().
    if (!dc && bitmap) dc = lang::adopt(new CDC(std::make_unique<platform::SurfaceContext>(bitmap)));
    return dc.get();
}

void Image::unload() {
    // A context still held by someone keeps its own share of the pixels.
    dc = nullptr;
    bitmap.reset();
    pixels = nullptr;
    alpha = false;
}

void Image::reload() {
    // An image made from bytes or as a blank surface has no name and cannot be brought back.
    if (!bitmap && name.length() > 0) load();
}

void Image::load() {
    std::vector<uint8_t> block;
    try {
        Reader read = opener()(name);
        if (!read) return;
        // The buffer doubles after every read that gave anything, whether or
        // not that read filled it.
        block.resize(2048);
        size_t used = 0;
        for (;;) {
            int room = static_cast<int>(block.size() - used);
            int n = read(block.data() + used, room);
            if (n < 1) break;
            // The cap keeps used within the block should a Reader answer more than room.
            used += static_cast<size_t>(n > room ? room : n);
            // Doubling from 2048 reaches this limit, 2^27, after exactly 16 steps, so room and the
            // final size fit an int.
            if (block.size() >= static_cast<size_t>(kMaxInput)) {
                failure = "it holds more than " + std::to_string(kMaxInput >> 20) + " MB";
                return;
            }
            block.resize(block.size() * 2);
        }
        block.resize(used);
    } catch (lang::Exception* e) {
        // The message is copied before the exception is released, since the exception arrives as a
        // counted pointer.
        failure = std::string("it cannot be read: ") + e->getMessage().c_str();
        e->release();
        return;
    }
    decode(block.data(), static_cast<int>(block.size()));
}

void Image::decode(const uint8_t* data, int length) {
    // Emptying the image first means that each early return below leaves it unloaded.
    unload();
    height = 0;
    width = 0;
    failure.clear();
    if (!data || length <= 0) {
        failure = "it is empty";
        return;
    }
    // The signature tests below read up to six bytes, so shorter input must not reach them.
    if (length < 7) {
        failure = "it holds only " + std::to_string(length) + " bytes";
        return;
    }
    std::shared_ptr<platform::Surface> surface;
    bool transparency = false;
    size_t size = static_cast<size_t>(length);
    bool decoded;
    if (std::memcmp(data, "GIF89a", 6) == 0 || std::memcmp(data, "GIF87a", 6) == 0)
        decoded = GifDecoder::decode(data, size, surface, transparency, &failure);
    else if (data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        decoded = platform::PngDecoder::decode(data, size, surface, transparency, &failure);
    else
        decoded = platform::JpegDecoder::decode(data, size, surface, &failure);
    // Data with neither signature went to the JPEG decoder, so the failure text is then its own.
    if (!decoded || !surface) return;
    bitmap = std::move(surface);
    pixels = bitmap->pixels();
    width = bitmap->width();
    height = bitmap->height();
    // Comes after pixels is set, because setAlpha() ignores an image without them.
    setAlpha(transparency);
}

bool Image::instanceOf(const char* className) const {
    return isClassName(className, "Image") || Object::instanceOf(className);
}
