#pragma once

#include "runtime/ObjectI.h"

namespace lang {

// Anything that can be run on a Thread. A class implementing it derives from Object as
// well and overrides instanceOf, answering "Runnable" too; the object operations come
// from its Object part.
class Runnable : public virtual ObjectI {
public:
    virtual void run() = 0;
    bool instanceOf(const char* className) const override;
};

} // namespace lang
