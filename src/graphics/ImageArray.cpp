/*
 * Answers type queries by name, passing unmatched names to ObjectArray.
 */
#include "graphics/ImageArray.h"

bool ImageArray::instanceOf(const char* className) const {
    return isClassName(className, "ImageArray") || ObjectArray::instanceOf(className);
}
