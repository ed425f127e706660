/*
 * Type checks by name for clocks: its own first, then the base's.
 */
#include "engine/FrameClock.h"

bool FrameClock::instanceOf(const char* className) const
{
    return isClassName(className, "FrameClock") || Object::instanceOf(className);
}
