#pragma once

#include "runtime/ObjectI.h"

namespace lang {

// Holds an object's monitor for the rest of a block:  Synchronized guard(vector);
// The plain form also keeps the object alive while the block runs. Member functions guard
// their own object with the held form, Synchronized guard(this, true), which leaves the
// reference count alone.
class Synchronized {
public:
    explicit Synchronized(ObjectI* object);
    Synchronized(ObjectI* object, bool held);
    ~Synchronized();

    Synchronized(const Synchronized&) = delete;
    Synchronized& operator=(const Synchronized&) = delete;

private:
    ObjectI* object;
    bool held;
};

} // namespace lang
