/*
 * Stores 32-bit integers in one block of count elements; get() and set() check the index before
 * touching it, and setLength() passes block and count together to the shared resize.
 */
#include "runtime/IntArray.h"

#include "runtime/ArrayBlock.h"

namespace lang {

IntArray::IntArray() noexcept : count(0) {}

IntArray::~IntArray() = default;

int32_t IntArray::get(int i) const
{
    arrayBlock::checkIndex(i, count);
    return data[i];
}

void IntArray::set(int i, int32_t value)
{
    arrayBlock::checkIndex(i, count);
    data[i] = value;
}

void IntArray::setLength(int n)
{
    arrayBlock::resize(data, count, n, "IntArray");
}

bool IntArray::instanceOf(const char* className) const
{
    return isClassName(className, "IntArray") || Object::instanceOf(className);
}

} // namespace lang
