#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <vector>

namespace lang {

// The keys of a Hashtable as they were when it was asked; holds a reference to each.
class KeyEnumeration : public Object {
public:
    explicit KeyEnumeration(std::vector<Ref<Object>> keys);

    bool hasMoreElements() const;
    // Borrowed. Throws Exception when no element is left.
    Object* nextElement();
    bool instanceOf(const char* className) const override;

private:
    std::vector<Ref<Object>> keys;
    size_t index;
};

} // namespace lang
