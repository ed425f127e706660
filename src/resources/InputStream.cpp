/*
 * Answers class-name queries, passing names it does not match to Object.
 */
#include "resources/InputStream.h"


bool InputStream::instanceOf(const char* className) const
{
    return isClassName(className, "InputStream") || Object::instanceOf(className);
}
