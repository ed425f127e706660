/*
 * Holds a pair of coordinates, (0, 0) by default.
 */
#pragma once

#include "runtime/Object.h"

class Point : public lang::Object {
public:
    Point() = default;
    Point(int x, int y) : x(x), y(y) {}
    /* The Object base starts fresh instead of being copied. */
    Point(const Point& other) : lang::Object(), x(other.x), y(other.y) {}
    Point& operator=(const Point& other);

    bool instanceOf(const char* className) const override;

    int x = 0;
    int y = 0;
};
