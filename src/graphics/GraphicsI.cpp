#include "graphics/GraphicsI.h"

GraphicsI::GraphicsI(Image* target, FancyHelper* h) : image(target), helper(h) {
    attach(target ? target->getDC() : nullptr);
}

GraphicsI::~GraphicsI() {
    image = nullptr;
    helper = nullptr;
}

bool GraphicsI::drawImage(Image* src, int x, int y) {
    if (!src || !src->hasAlpha()) return GraphicsW::drawImage(src, x, y);
    platform::SurfaceContext* c = context();
    if (!c || !image->getPixels()) return true;
    FancyHelper* h = getHelper();
    h->setSource(src);
    // Each rectangle of the clip in turn, so that nothing outside the clip
    // region is touched even when its bounding box holds other sprites.
    for (const platform::SurfaceRect& box : c->clipRectangles()) {
        Rectangle clip(box.x, box.y, box.width, box.height);
        h->blit(image->getPixels(), image->getWidth(), image->getHeight(), originX + x, originY + y, &clip, nullptr,
                image->hasAlpha());
    }
    return true;
}

void GraphicsI::setPixel(int x, int y, uint32_t argb) {
    x += originX;
    y += originY;
    uint32_t* pixels = image ? image->getPixels() : nullptr;
    if (!pixels || x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return;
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
