#include "graphics/Rectangle.h"

Rectangle& Rectangle::operator=(const Rectangle& other) {
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    return *this;
}

bool Rectangle::instanceOf(const char* className) const {
    return isClassName(className, "Rectangle") || Object::instanceOf(className);
}
