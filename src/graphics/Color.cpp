/*
 * Defines the shared colours, compares colours by their packed value and converts that value to
 * BGR order.
 */
#include "graphics/Color.h"

const Color Color::black(0, 0, 0);
const Color Color::white(255, 255, 255);
const Color Color::yellow(255, 255, 0);
const Color Color::blue(0, 0, 255);
const Color Color::red(204, 0, 0);
const Color Color::green(0, 255, 0);
const Color Color::orange(255, 102, 0);

Color& Color::operator=(const Color& other) {
    value = other.value;
    return *this;
}

bool Color::equals(const lang::Object* other) const {
    // Null and objects of another class are unequal, and the cast relies on this test.
    if (!other || !other->instanceOf("Color")) return false;
    return static_cast<const Color*>(other)->value == value;
}

bool Color::instanceOf(const char* className) const {
    return isClassName(className, "Color") || Object::instanceOf(className);
}

// Swaps the outer two bytes and drops anything above 24 bits: 0xFF6600 becomes 0x0066FF.
uint32_t Color::toBgr() const {
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}
