/*
 * Copies coordinates and answers type queries by name, falling back on Object.
 */
#include "graphics/Point.h"

Point& Point::operator=(const Point& other) {
    x = other.x;
    y = other.y;
    return *this;
}

bool Point::instanceOf(const char* className) const {
    return isClassName(className, "Point") || Object::instanceOf(className);
}
