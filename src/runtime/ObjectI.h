#pragma once

#include <cstdint>

namespace lang {

class Object;
class String;

// The operations every object of the game answers. Interfaces such as Runnable derive
// from this one virtually, so that a class built from Object and an interface has one
// reference count and one monitor, whichever of its parts a caller holds.
class ObjectI {
public:
    virtual int32_t addRef() = 0;
    virtual void release() = 0;
    virtual void sync() = 0;
    virtual void unsync() = 0;
    virtual int32_t hashCode() const = 0;
    virtual bool equals(const Object* other) const = 0;
    virtual String toString() const = 0;
    virtual void wait(int ms) = 0;
    virtual void wait() = 0;
    virtual void notify() = 0;
    virtual void notifyAll() = 0;
    virtual bool instanceOf(const char* className) const = 0;

protected:
    virtual ~ObjectI() = default;

    // The class-name test of instanceOf: case-insensitive, plain names without a namespace.
    static bool isClassName(const char* asked, const char* name);
};

} // namespace lang
