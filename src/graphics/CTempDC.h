#pragma once

#include "graphics/CDC.h"

// Wraps a context owned by someone else (a background-erase request's);
// it is left alone when the holder goes.
class CTempDC : public CDC {
public:
    explicit CTempDC(platform::SurfaceContext* context) : CDC(context) {}

    bool instanceOf(const char* className) const override;
};
