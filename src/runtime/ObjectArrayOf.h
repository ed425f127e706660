#pragma once

#include "runtime/ObjectArray.h"

namespace lang {

// The typed face of an ObjectArray. A typed row names itself, for example:
//     class SpriteArray : public lang::ObjectArrayOf<Sprite> {
//     public:
//         using ObjectArrayOf::ObjectArrayOf;
//         bool instanceOf(const char* name) const override
//         { return isClassName(name, "SpriteArray") || ObjectArray::instanceOf(name); }
//     };
template <class T>
class ObjectArrayOf : public ObjectArray {
public:
    using ObjectArray::ObjectArray;

    T* get(int i) const { return static_cast<T*>(ObjectArray::get(i)); }
    void set(int i, T* object) { ObjectArray::set(i, object); }
};

} // namespace lang
