/*
 * Answers class-name checks for the sprite row, then its base.
 */
#include "engine/SpriteArray.h"

bool SpriteArray::instanceOf(const char* className) const
{
    return isClassName(className, "SpriteArray") || ObjectArray::instanceOf(className);
}
