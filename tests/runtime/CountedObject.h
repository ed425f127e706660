#pragma once

#include "runtime/Object.h"

// A test object that says how many references it has, so that tests can see what a
// container holds without destroying anything.
class CountedObject : public lang::Object {
public:
    int references()
    {
        const int count = addRef() - 1;
        release();
        return count;
    }
};
