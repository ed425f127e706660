/*
 * Makes a context that is given no surface, and answers to its own class name.
 */
#include "graphics/CMainDC.h"

CMainDC::CMainDC() : CDC(std::make_unique<platform::SurfaceContext>()) {}

bool CMainDC::instanceOf(const char* className) const {
    return isClassName(className, "CMainDC") || Object::instanceOf(className);
}
