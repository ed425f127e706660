#pragma once

#include "runtime/ObjectI.h"

#include <atomic>
#include <cstdint>

namespace lang {

class Monitor;

// The root of every class: a reference count that decides the lifetime, a re-entrant
// monitor created on first use, value operations and the class-name test.
//
// A new object has a count of 1, owned by its creator; release() at count 1 destroys it.
// Objects are never copied: a subclass that is a value (String) copies its own data.
class Object : public virtual ObjectI {
public:
    Object() noexcept;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t addRef() override;
    void release() override;
    void sync() override;
    // Throws Exception("unsync called without sync") when the caller does not hold the monitor.
    void unsync() override;
    int32_t hashCode() const override;
    bool equals(const Object* other) const override;
    String toString() const override;
    // Waits at most ms milliseconds (negative: without limit) for a notify, with the monitor
    // fully released meanwhile and re-entered to the same depth afterwards. A timeout is not
    // reported, and wake-ups may come early: callers re-check their condition in a loop.
    // Throws Exception("wait called without sync") when the caller does not hold the monitor.
    void wait(int ms) override;
    void wait() override;
    // Wakes every thread waiting at this moment; remembered by nobody who waits later.
    // Throws Exception("notify called without sync") when the caller does not hold the monitor.
    void notify() override;
    void notifyAll() override;
    bool instanceOf(const char* className) const override;
    ~Object() override;

private:
    Monitor& monitor();

    std::atomic<int32_t> referenceCount;
    std::atomic<Monitor*> monitorState;
};

} // namespace lang
