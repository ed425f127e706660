#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <memory>

namespace lang {

// A growable list that holds a reference to each element. Every operation runs under the
// Vector's monitor; code that walks it while others may change it holds the monitor
// (Synchronized) around the whole walk. Elements handed out are borrowed.
//
// The elements sit in a window that may start anywhere in the block, so that removing
// from the front moves nothing and removing in the middle moves the shorter side.
class Vector : public Object {
public:
    Vector();
    // Throws Exception for a negative capacity.
    explicit Vector(int capacity);
    ~Vector() override;

    int size();
    int capacity();
    // Throws Exception("Index out of range") unless 0 <= i < size().
    Object* elementAt(int i);
    void addElement(Object* object);
    // Throws Exception("Index out of bounds") unless 0 <= i <= size().
    void insertElementAt(Object* object, int i);
    // Throws Exception("Index out of range") unless 0 <= i < size().
    void removeElementAt(int i);
    // The first non-null element e with e->equals(object), or -1.
    int indexOf(const Object* object);
    bool removeElement(const Object* object);
    void removeAllElements();
    bool instanceOf(const char* className) const override;

private:
    Ref<Object>& slot(int i) { return slots[firstIndex + i]; }
    void grow();
    void moveToStart();

    int32_t count;
    int32_t slotCount;
    int32_t firstIndex;
    std::unique_ptr<Ref<Object>[]> slots;
};

} // namespace lang
