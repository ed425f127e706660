/*
 * Answers type queries by its own name alone, consulting no base class.
 */
#include "runtime/Runnable.h"

namespace lang {

bool Runnable::instanceOf(const char* className) const
{
    return isClassName(className, "Runnable");
}

} // namespace lang
