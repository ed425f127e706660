/*
 * Draws onto an image. Sources with alpha go through the FancyHelper, one clip box at a time, and
 * all others through the plain copy of GraphicsW. Single pixels are read and written in the
 * image's own memory after the origin is added. Contexts made by create() work on the same drawing
 * context, and on the same helper if one exists by then.
 */
#include "graphics/GraphicsI.h"

GraphicsI::GraphicsI(Image* target, FancyHelper* h) : image(target), helper(h) {
    // An empty image has no DC, so context() stays null and drawing does nothing.
    attach(target ? target->getDC() : nullptr);
}

GraphicsI::~GraphicsI() {
    image = nullptr;
    helper = nullptr;
}

bool GraphicsI::drawImage(Image* src, int x, int y) {
    // A null source also takes this path, and GraphicsW answers false for it. An image with alpha
    // on always has pixels, so blending needs no isLoaded() test.
    if (!src || !src->hasAlpha()) return GraphicsW::drawImage(src, x, y);
    blend(src, x, y, {originX + x, originY + y, src->getWidth(), src->getHeight()});
    return true;
}

bool GraphicsI::drawImageIn(Image* src, int x, int y, const Rectangle& limit) {
    if (!src || !src->hasAlpha()) return Graphics::drawImageIn(src, x, y, limit);
    platform::SurfaceRect picture{originX + x, originY + y, src->getWidth(), src->getHeight()};
    // With origin 10, a picture at 5 and 20 wide covers 15..34; a limit at 0 and 10 wide covers
    // 10..19, which leaves 15..19.
    blend(src, x, y, picture.intersect({originX + limit.x, originY + limit.y, limit.width, limit.height}));
    return true;
}

// Each rectangle of the clip that meets the area in turn, so that nothing outside the
// clip region is touched even when its bounding box holds other sprites.
void GraphicsI::blend(Image* src, int x, int y, const platform::SurfaceRect& area) {
    platform::SurfaceContext* c = context();
    // A live context means the target was not null, but its pixels may have been unloaded since;
    // this object's own reference keeps the DC.
    if (!c || !image->getPixels() || area.empty()) return;
    FancyHelper* h = getHelper();
    h->setSource(src);
    c->forEachClipBox(area, [&](const platform::SurfaceRect& box) {
        Rectangle clip(box.x, box.y, box.width, box.height);
        h->blit(image->getPixels(), image->getWidth(), image->getHeight(), originX + x, originY + y, &clip, nullptr,
                image->hasAlpha());
    });
}

void GraphicsI::setPixel(int x, int y, uint32_t argb) {
    x += originX;
    y += originY;
    uint32_t* pixels = image ? image->getPixels() : nullptr;
    // Only the image's bounds are tested here; the clip is not consulted.
    if (!pixels || x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return;
    // The stride is in bytes, so a quarter of it is the row length in pixels: at width 100, (3, 2)
    // is element 203.
    pixels[static_cast<size_t>(y) * static_cast<size_t>(image->getStride() / 4) + static_cast<size_t>(x)] = argb;
}

uint32_t GraphicsI::getPixel(int x, int y) {
    x += originX;
    y += originY;
    const uint32_t* pixels = image ? image->getPixels() : nullptr;
    if (!pixels || x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(image->getStride() / 4) + static_cast<size_t>(x)];
}

lang::Ref<Graphics> GraphicsI::create() {
    auto copy = lang::adopt(new GraphicsI(image.get(), helper.get()));
    copy->setOrigin(originX, originY);
    return copy;
}

FancyHelper* GraphicsI::getHelper() {
    if (!helper) helper = lang::adopt(new FancyHelper());
    return helper.get();
}

bool GraphicsI::instanceOf(const char* className) const {
    return isClassName(className, "GraphicsI") || GraphicsW::instanceOf(className);
}
