#include "runtime/Vector.h"

#include "runtime/Exception.h"
#include "runtime/Synchronized.h"

#include <utility>

namespace lang {

Vector::Vector() : Vector(10) {}

Vector::Vector(int capacity) : count(0), slotCount(0), firstIndex(0)
{
    if (capacity < 0)
        throw new Exception(String("Vector: negative capacity ").append(capacity));
    slots.reset(new Ref<Object>[capacity]);
    slotCount = capacity;
}

Vector::~Vector() = default;

int Vector::size()
{
    Synchronized guard(this, true);
    return count;
}

int Vector::capacity()
{
    Synchronized guard(this, true);
    return slotCount;
}

Object* Vector::elementAt(int i)
{
    Synchronized guard(this, true);
    if (i < 0 || i >= count)
        throw new Exception("Index out of range");
    return slot(i).get();
}

void Vector::addElement(Object* object)
{
    Synchronized guard(this, true);
    if (count == slotCount)
        grow();
    if (firstIndex + count == slotCount)
        moveToStart();
    slot(count) = object;
    ++count;
}

void Vector::insertElementAt(Object* object, int i)
{
    Synchronized guard(this, true);
    if (i < 0 || i > count)
        throw new Exception("Index out of bounds");
    if (count == slotCount)
        grow();
    if (count - i > i && firstIndex > 0) {
        // Fewer elements before the gap: open it by moving those one slot towards the front.
        --firstIndex;
        for (int k = 0; k < i; ++k)
            slot(k) = std::move(slot(k + 1));
    } else {
        if (firstIndex + count == slotCount)
            moveToStart();
        for (int k = count; k > i; --k)
            slot(k) = std::move(slot(k - 1));
    }
    slot(i) = object;
    ++count;
}

void Vector::removeElementAt(int i)
{
    Synchronized guard(this, true);
    if (i < 0 || i >= count)
        throw new Exception("Index out of range");
    // Moving the element out releases it only at the end, with the window already consistent.
    Ref<Object> removed = std::move(slot(i));
    --count;
    if (i == 0 || count - i > i) {
        // Fewer elements before the hole: close it by moving those one slot towards the back.
        for (int k = i; k > 0; --k)
            slot(k) = std::move(slot(k - 1));
        ++firstIndex;
    } else {
        for (int k = i; k < count; ++k)
            slot(k) = std::move(slot(k + 1));
    }
}

int Vector::indexOf(const Object* object)
{
    Synchronized guard(this, true);
    for (int i = 0; i < count; ++i)
        if (slot(i) && slot(i)->equals(object))
            return i;
    return -1;
}

bool Vector::removeElement(const Object* object)
{
    Synchronized guard(this, true);
    const int i = indexOf(object);
    if (i < 0)
        return false;
    removeElementAt(i);
    return true;
}

void Vector::removeAllElements()
{
    Synchronized guard(this, true);
    // The elements are released after the Vector is empty, so that a destructor that looks
    // at this Vector finds it consistent.
    std::unique_ptr<Ref<Object>[]> old(new Ref<Object>[slotCount]);
    std::swap(old, slots);
    count = 0;
    firstIndex = 0;
}

bool Vector::instanceOf(const char* className) const
{
    return isClassName(className, "Vector") || Object::instanceOf(className);
}

// Grows by half, by one slot at the least, and puts the window at the start.
void Vector::grow()
{
    int grown = slotCount + slotCount / 2;
    if (grown < slotCount + 1)
        grown = slotCount + 1;
    std::unique_ptr<Ref<Object>[]> fresh(new Ref<Object>[grown]);
    for (int k = 0; k < count; ++k)
        fresh[k] = std::move(slot(k));
    slots = std::move(fresh);
    slotCount = grown;
    firstIndex = 0;
}

void Vector::moveToStart()
{
    for (int k = 0; k < count; ++k)
        slots[k] = std::move(slot(k));
    firstIndex = 0;
}

} // namespace lang
