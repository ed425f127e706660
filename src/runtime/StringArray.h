/*
 * An array of String elements that inherits its constructors and adds its own type name.
 */
#pragma once

#include "runtime/ObjectArrayOf.h"
#include "runtime/String.h"

namespace lang {

class StringArray : public ObjectArrayOf<String> {
public:
    using ObjectArrayOf::ObjectArrayOf;

    bool instanceOf(const char* className) const override;
};

} // namespace lang
