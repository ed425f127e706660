#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/CDC.h"
#include "platform/Surface.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

class GraphicsI;

// A 32-bit top-down picture, pixels 0xAARRGGBB, stride width * 4: a loaded
// GIF, PNG or JPEG, or a blank surface. Every failure leaves an empty image
// (isLoaded() false); nothing is reported, but whyEmpty() says what went wrong
// for whoever reports it.
class Image : public lang::Object {
public:
    // Reads up to room bytes into buffer, answering how many (below 1 at the
    // end); may throw lang::Exception*.
    using Reader = std::function<int(unsigned char* buffer, int room)>;
    // Opens a named asset for reading: an empty Reader when it does not exist.
    // May throw lang::Exception*, which the image catches and releases.
    using Opener = std::function<Reader(const lang::String& name)>;

    // The resources layer installs its opener once at start-up, before any
    // image is loaded by name: "+" names are archive entries, other names
    // files. Without one, names are read as plain files and "+" names stay
    // empty.
    static void setOpener(Opener opener);

    explicit Image(const lang::String& name);
    Image(const uint8_t* data, int length);
    // A blank surface, every byte 0 (the memory of a new surface is always
    // cleared, so clear changes nothing). alpha is false.
    Image(int width, int height, bool clear);
    ~Image() override;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getStride() const { return width * 4; }
    uint32_t* getPixels() const { return pixels; }
    bool isLoaded() const { return bitmap != nullptr; }
    bool hasAlpha() const { return alpha; }
    // Ignored on an empty image.
    void setAlpha(bool on);
    const lang::String& getName() const { return name; }
    // Why a picture that was there to read is empty ("it is damaged PNG data
    // (...)"); empty when it loaded, or when there was nothing to read.
    const std::string& whyEmpty() const { return failure; }

    lang::Ref<GraphicsI> getGraphics();
    // The image's own drawing context, made on first use; null when empty.
    CDC* getDC();
    // The pixels as a platform surface (null when empty), for copying into a
    // window's buffer or saving.
    const std::shared_ptr<platform::Surface>& getSurface() const { return bitmap; }

    // Drops the pixels; the size is kept, and reload() brings back an image
    // loaded by name.
    void unload();
    void reload();

    bool instanceOf(const char* className) const override;

    // A stream that fills a buffer this large is given up on: no picture
    // within Surface's limits needs that many bytes.
    static constexpr int kMaxInput = 128 << 20;

private:
    void load();
    void decode(const uint8_t* data, int length);

    std::shared_ptr<platform::Surface> bitmap;
    lang::Ref<CDC> dc;
    uint32_t* pixels = nullptr;
    int height = 0;
    int width = 0;
    bool alpha = false;
    lang::String name;
    std::string failure;
};
