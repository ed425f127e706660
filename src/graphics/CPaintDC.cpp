/*
 * Passes the window's buffer and area to CDC, which makes and owns the context.
 */
#include "graphics/CPaintDC.h"

CPaintDC::CPaintDC(std::shared_ptr<platform::Surface> buffer, const platform::SurfaceRect& area)
    : CDC(std::move(buffer), area) {}

bool CPaintDC::instanceOf(const char* className) const {
    return isClassName(className, "CPaintDC") || Object::instanceOf(className);
}
