#pragma once

#include "graphics/CDC.h"

// The context of one paint request on a window. The client buffer keeps its
// pixels between requests, so painting needs no more than a fresh context.
class CPaintDC : public CDC {
public:
    CPaintDC(std::shared_ptr<platform::Surface> buffer, const platform::SurfaceRect& area);

    bool instanceOf(const char* className) const override;
};
