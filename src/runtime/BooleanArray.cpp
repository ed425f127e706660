/*
 * Stores truth values as bytes; get() and set() check the index against count before touching the
 * block, and setLength() hands block and count to the shared resize together.
 */
#include "runtime/BooleanArray.h"

#include "runtime/ArrayBlock.h"

namespace lang {

BooleanArray::BooleanArray() noexcept : count(0) {}

BooleanArray::~BooleanArray() = default;

bool BooleanArray::get(int i) const
{
    arrayBlock::checkIndex(i, count);
    // Any nonzero byte reads as true, since elements() lets callers write values other than 1.
    return data[i] != 0;
}

void BooleanArray::set(int i, bool value)
{
    arrayBlock::checkIndex(i, count);
    data[i] = value ? 1 : 0;
}

void BooleanArray::setLength(int n)
{
    arrayBlock::resize(data, count, n, "BooleanArray");
}

bool BooleanArray::instanceOf(const char* className) const
{
    return isClassName(className, "BooleanArray") || Object::instanceOf(className);
}

} // namespace lang
