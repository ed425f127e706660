/*
 * Answers the class name test for a holder of a borrowed context.
 */
#include "graphics/CTempDC.h"

bool CTempDC::instanceOf(const char* className) const {
    return isClassName(className, "CTempDC") || Object::instanceOf(className);
}
