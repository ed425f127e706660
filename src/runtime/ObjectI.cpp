/*
 * Matches class names, rejecting a null asked name before strcasecmp, which needs valid strings.
 */
#include "runtime/ObjectI.h"

#include <strings.h>

namespace lang {

bool ObjectI::isClassName(const char* asked, const char* name)
{
    return asked != nullptr && strcasecmp(asked, name) == 0;
}

} // namespace lang
