#pragma once

#include "runtime/Object.h"
#include "runtime/String.h"

namespace lang {

// The one thing ever thrown, always as a new object:  throw new lang::Exception("...");
// and caught as a pointer by whoever handles it, who releases it:
//     catch (lang::Exception* e) { ...; e->release(); }
class Exception : public Object {
public:
    explicit Exception(const char* message);
    explicit Exception(const String& message);

    const String& getMessage() const { return message; }
    String toString() const override;
    bool instanceOf(const char* className) const override;

private:
    String message;
};

} // namespace lang
