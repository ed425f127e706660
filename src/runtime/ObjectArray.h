#pragma once

#include "runtime/Object.h"

#include <memory>

namespace lang {

// A fixed row of object pointers. It holds no references: whoever fills it keeps the
// elements alive by other means. Typed rows derive from ObjectArrayOf<T>.
class ObjectArray : public Object {
public:
    ObjectArray() noexcept;
    // n null slots.
    explicit ObjectArray(int n);
    ~ObjectArray() override;

    int length() const { return count; }
    // Both throw Exception("Index out of range") unless 0 <= i < length().
    Object* get(int i) const;
    void set(int i, Object* object);
    // New null slots after the old elements; the elements past n are dropped, not released.
    // Throws Exception for a negative n.
    void setLength(int n);
    // Copies the other's pointers, references untouched.
    void copyFrom(const ObjectArray& other);
    bool instanceOf(const char* className) const override;

private:
    std::unique_ptr<Object*[]> data;
    int32_t count;
};

} // namespace lang
