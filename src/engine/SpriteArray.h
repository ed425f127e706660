#pragma once

#include "engine/SpriteBase.h"
#include "runtime/ObjectArrayOf.h"

// A fixed row of sprites. Like every object row it holds no references itself.
class SpriteArray : public lang::ObjectArrayOf<SpriteBase> {
public:
    using ObjectArrayOf::ObjectArrayOf;

    bool instanceOf(const char* className) const override;
};
