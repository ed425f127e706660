/*
 * Function-local statics: the language initialises each one exactly once, even when several
 * threads call first together.
 */
#include "runtime/Globals.h"

#include "runtime/Object.h"

namespace lang {

std::mutex& globalLock()
{
    static std::mutex lock;
    return lock;
}

Object* allocationLock()
{
    static Object lock;
    return &lock;
}

Object* audioLock()
{
    static Object lock;
    return &lock;
}

} // namespace lang
