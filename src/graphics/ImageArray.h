#pragma once

#include "graphics/Image.h"
#include "runtime/ObjectArrayOf.h"

// A fixed row of images. Like every fixed row it holds no references: the
// loader keeps the images alive until the canvas has taken its own.
class ImageArray : public lang::ObjectArrayOf<Image> {
public:
    using ObjectArrayOf::ObjectArrayOf;

    bool instanceOf(const char* className) const override;
};
