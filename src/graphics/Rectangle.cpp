/*
 * Answers type queries by name, passing unmatched names to Object.
 */
#include "graphics/Rectangle.h"

bool Rectangle::instanceOf(const char* className) const {
    return isClassName(className, "Rectangle") || Object::instanceOf(className);
}
