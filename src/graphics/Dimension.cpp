/*
 * Assigns sizes and answers class-name queries, trying its own name before handing over to the
 * base class.
 */
#include "graphics/Dimension.h"

Dimension& Dimension::operator=(const Dimension& other) {
    width = other.width;
    height = other.height;
    return *this;
}

bool Dimension::instanceOf(const char* className) const {
    return isClassName(className, "Dimension") || Object::instanceOf(className);
}
