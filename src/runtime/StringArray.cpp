/*
 * Matches its own name first, then passes other names to ObjectArray.
 */
#include "runtime/StringArray.h"

namespace lang {

bool StringArray::instanceOf(const char* className) const
{
    return isClassName(className, "StringArray") || ObjectArray::instanceOf(className);
}

} // namespace lang
