/*
 * Supplies the default clipped draw: a short-lived context from create() is narrowed to the limit,
 * draws once and is disposed.
 */
#include "graphics/Graphics.h"

bool Graphics::drawImageIn(Image* image, int x, int y, const Rectangle& limit) {
    lang::Ref<Graphics> limited = create();
    limited->clipRect(limit.x, limit.y, limit.width, limit.height);
    bool drawn = limited->drawImage(image, x, y);
    limited->dispose();
    return drawn;
}

bool Graphics::instanceOf(const char* className) const {
    return isClassName(className, "Graphics") || Object::instanceOf(className);
}
