/*
 * Takes an object's monitor for the guard's lifetime, with a counted reference around it unless
 * held is true.
 */
#include "runtime/Synchronized.h"

namespace lang {

Synchronized::Synchronized(ObjectI* object) : Synchronized(object, false) {}

Synchronized::Synchronized(ObjectI* object, bool held) : object(object), held(held)
{
    if (!held)
        object->addRef();
    object->sync();
}

Synchronized::~Synchronized()
{
    // Unlocked before the release, which may destroy the object.
    object->unsync();
    if (!held)
        object->release();
}

} // namespace lang
