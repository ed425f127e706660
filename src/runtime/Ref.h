#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace lang {

// Holds one counted reference to an object and gives it back when dropped or overwritten.
//
// From a raw pointer it takes a reference of its own (addRef): the pointer stays the
// caller's, as with every borrowed pointer. A new object's creation reference is wrapped
// with adopt() or make<T>(), which take no further reference.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : pointer(object) { retain(pointer); }
    Ref(const Ref& other) noexcept : Ref(other.pointer) {}
    Ref(Ref&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) noexcept : Ref(other.get()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(Ref<U>&& other) noexcept : pointer(other.detach()) {}
    ~Ref() { drop(pointer); }

    Ref& operator=(const Ref& other) noexcept { reset(other.pointer); return *this; }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other)
            drop(std::exchange(pointer, std::exchange(other.pointer, nullptr)));
        return *this;
    }
    Ref& operator=(T* object) noexcept { reset(object); return *this; }
    Ref& operator=(std::nullptr_t) noexcept { reset(); return *this; }

    // Wraps the creation reference of a new object (or any reference handed over).
    static Ref adopt(T* object) noexcept
    {
        Ref ref;
        ref.pointer = object;
        return ref;
    }

    // The new object is referenced before the old one is released, so that resetting to the
    // object already held never destroys it.
    void reset(T* object = nullptr) noexcept
    {
        retain(object);
        drop(std::exchange(pointer, object));
    }

    // Hands the reference over: the caller now owns it and releases it.
    T* detach() noexcept { return std::exchange(pointer, nullptr); }

    T* get() const noexcept { return pointer; }
    T* operator->() const noexcept { return pointer; }
    T& operator*() const noexcept { return *pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.pointer == b.pointer; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.pointer == b; }

private:
    static void retain(T* object) noexcept
    {
        if (object)
            object->addRef();
    }
    static void drop(T* object) noexcept
    {
        if (object)
            object->release();
    }

    T* pointer = nullptr;
};

// Wraps the creation reference of a new object: lang::adopt(new Image(...)).
template <class T>
Ref<T> adopt(T* object) noexcept
{
    return Ref<T>::adopt(object);
}

// Creates an object and holds its creation reference: lang::make<Vector>(20).
template <class T, class... Args>
Ref<T> make(Args&&... args)
{
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace lang
