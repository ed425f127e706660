#pragma once

#include <cstdint>

#include "runtime/Object.h"

// One colour as 0xAARRGGBB. Colours made from components are always opaque.
class Color : public lang::Object {
public:
    Color() = default;
    // Components are 0..255 and are not masked.
    Color(int r, int g, int b)
        : value(0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b)) {}
    explicit Color(uint32_t value) : value(value) {}
    Color(const Color& other) : lang::Object(), value(other.value) {}
    Color& operator=(const Color& other);

    // True only for another Color with the same value.
    bool equals(const lang::Object* other) const override;
    bool instanceOf(const char* className) const override;

    // The platform's 0x00BBGGRR form of the colour (alpha dropped).
    uint32_t toBgr() const;

    // Shared constants; never reference-count them.
    static const Color black;
    static const Color white;
    static const Color yellow;
    static const Color blue;
    static const Color red;
    static const Color green;
    static const Color orange;

    uint32_t value = 0;
};
