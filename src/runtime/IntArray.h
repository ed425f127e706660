#pragma once

#include "runtime/Object.h"

#include <cstdint>
#include <memory>

namespace lang {

// A fixed row of 32-bit integers. Takes no lock.
class IntArray : public Object {
public:
    IntArray() noexcept;
    ~IntArray() override;

    int length() const { return count; }
    // Both throw Exception("Index out of range") unless 0 <= i < length().
    int32_t get(int i) const;
    void set(int i, int32_t value);
    // New elements are 0. Throws Exception for a negative n.
    void setLength(int n);
    int32_t* elements() { return data.get(); }
    const int32_t* elements() const { return data.get(); }
    bool instanceOf(const char* className) const override;

private:
    std::unique_ptr<int32_t[]> data;
    int32_t count;
};

} // namespace lang
