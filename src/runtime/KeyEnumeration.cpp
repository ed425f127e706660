/*
 * Walks its own list of keys with one forward index; the references in that list keep returned
 * keys alive while the enumeration lives.
 */
#include "runtime/KeyEnumeration.h"

#include "runtime/Exception.h"

namespace lang {

KeyEnumeration::KeyEnumeration(std::vector<Ref<Object>> keys) : keys(std::move(keys)), index(0) {}

bool KeyEnumeration::hasMoreElements() const
{
    return index < keys.size();
}

Object* KeyEnumeration::nextElement()
{
    // Tested before index moves, so a call past the end throws again each time.
    if (index >= keys.size())
        throw new Exception("KeyEnumeration: no more elements");
    return keys[index++].get();
}

bool KeyEnumeration::instanceOf(const char* className) const
{
    return isClassName(className, "KeyEnumeration") || Object::instanceOf(className);
}

} // namespace lang
