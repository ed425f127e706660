/*
 * Holds a width and height pair, zero by default and stored as given; copying takes the two
 * numbers but no base-object state.
 */
#pragma once

#include "runtime/Object.h"

class Dimension : public lang::Object {
public:
    Dimension() = default;
    Dimension(int width, int height) : width(width), height(height) {}
    Dimension(const Dimension& other) : lang::Object(), width(other.width), height(other.height) {}
    Dimension& operator=(const Dimension& other);

    bool instanceOf(const char* className) const override;

    int width = 0;
    int height = 0;
};
