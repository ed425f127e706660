#pragma once

#include "runtime/Object.h"

#include <cstdint>
#include <memory>

namespace lang {

// A fixed row of 8-bit values: booleans, or the bytes of a raw buffer (elements()).
// Takes no lock.
class BooleanArray : public Object {
public:
    BooleanArray() noexcept;
    ~BooleanArray() override;

    int length() const { return count; }
    // Both throw Exception("Index out of range") unless 0 <= i < length().
    bool get(int i) const;
    void set(int i, bool value);
    // New elements are 0. Throws Exception for a negative n.
    void setLength(int n);
    uint8_t* elements() { return data.get(); }
    const uint8_t* elements() const { return data.get(); }
    bool instanceOf(const char* className) const override;

private:
    std::unique_ptr<uint8_t[]> data;
    int32_t count;
};

} // namespace lang
