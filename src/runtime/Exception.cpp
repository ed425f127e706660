/*
 * Carries a message and answers it from toString(), so a holder of a plain Object pointer can
 * still print the reason.
 */
#include "runtime/Exception.h"

namespace lang {

Exception::Exception(const char* message) : message(message) {}

Exception::Exception(const String& message) : message(message) {}

String Exception::toString() const
{
    return message;
}

bool Exception::instanceOf(const char* className) const
{
    return isClassName(className, "Exception") || Object::instanceOf(className);
}

} // namespace lang
