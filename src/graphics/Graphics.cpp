#include "graphics/Graphics.h"

bool Graphics::instanceOf(const char* className) const {
    return isClassName(className, "Graphics") || Object::instanceOf(className);
}
