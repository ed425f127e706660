#pragma once

#include "runtime/Object.h"

// Covers x .. x + width - 1 and y .. y + height - 1.
class Rectangle : public lang::Object {
public:
    Rectangle() = default;
    Rectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    Rectangle(const Rectangle& other) : lang::Object(), x(other.x), y(other.y), width(other.width), height(other.height) {}
    // Inline: sprites and panels copy bounds many times a frame.
    Rectangle& operator=(const Rectangle& other) {
        x = other.x;
        y = other.y;
        width = other.width;
        height = other.height;
        return *this;
    }

    bool instanceOf(const char* className) const override;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
