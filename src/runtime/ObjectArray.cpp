/*
 * Keeps a row of borrowed pointers behind an index check. Changes of length run under the object's
 * monitor, while get() and set() do not take it.
 */
#include "runtime/ObjectArray.h"

#include "runtime/ArrayBlock.h"
#include "runtime/Synchronized.h"

#include <algorithm>

namespace lang {

ObjectArray::ObjectArray() noexcept : count(0) {}

ObjectArray::ObjectArray(int n) : count(0)
{
    setLength(n);
}

ObjectArray::~ObjectArray() = default;

Object* ObjectArray::get(int i) const
{
    arrayBlock::checkIndex(i, count);
    return data[i];
}

void ObjectArray::set(int i, Object* object)
{
    arrayBlock::checkIndex(i, count);
    data[i] = object;
}

void ObjectArray::setLength(int n)
{
    Synchronized guard(this, true);
    arrayBlock::resize(data, count, n, "ObjectArray");
}

void ObjectArray::copyFrom(const ObjectArray& other)
{
    // setLength() enters this monitor again, which works because it is re-entrant; holding it here
    // keeps resize and copy one step.
    Synchronized guard(this, true);
    // Makes the lengths equal first, so the copy fills every slot.
    setLength(other.count);
    std::copy_n(other.data.get(), other.count, data.get());
}

bool ObjectArray::instanceOf(const char* className) const
{
    return isClassName(className, "ObjectArray") || Object::instanceOf(className);
}

} // namespace lang
