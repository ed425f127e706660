#pragma once

#include "runtime/Exception.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace lang {

// The block handling shared by the fixed arrays.
namespace arrayBlock {

inline void checkIndex(int i, int32_t count)
{
    if (i < 0 || i >= count)
        throw new Exception("Index out of range");
}

// A new block of n zeroed elements, the first min(count, n) copied from the old one.
template <class T>
void resize(std::unique_ptr<T[]>& data, int32_t& count, int n, const char* className)
{
    if (n < 0)
        throw new Exception(String(className).append(": negative length ").append(n));
    std::unique_ptr<T[]> fresh(new T[n]());
    std::copy_n(data.get(), std::min(count, n), fresh.get());
    data = std::move(fresh);
    count = n;
}

} // namespace arrayBlock

} // namespace lang
