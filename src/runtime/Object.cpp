#include "runtime/Object.h"

#include "runtime/Exception.h"
#include "runtime/Globals.h"
#include "runtime/Monitor.h"
#include "runtime/String.h"

namespace lang {

Object::Object() noexcept : referenceCount(1), monitorState(nullptr) {}

Object::~Object()
{
    delete monitorState.load(std::memory_order_relaxed);
}

int32_t Object::addRef()
{
    return referenceCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Object::release()
{
    // Acquire-release so that every write made by earlier holders is seen by the destructor.
    // Only the release that takes the count from 1 to 0 destroys: one release too many on
    // an object already at 0 must not destroy it twice.
    if (referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

Monitor& Object::monitor()
{
    Monitor* state = monitorState.load(std::memory_order_acquire);
    if (state == nullptr) {
        std::lock_guard<std::mutex> guard(globalLock());
        state = monitorState.load(std::memory_order_relaxed);
        if (state == nullptr) {
            state = new Monitor;
            monitorState.store(state, std::memory_order_release);
        }
    }
    return *state;
}

void Object::sync()
{
    monitor().enter();
}

void Object::unsync()
{
    if (!monitor().leave())
        throw new Exception("unsync called without sync");
}

int32_t Object::hashCode() const
{
    return 0;
}

bool Object::equals(const Object* other) const
{
    return other == this;
}

String Object::toString() const
{
    return String("lang.Object");
}

void Object::wait(int ms)
{
    if (!monitor().wait(ms))
        throw new Exception("wait called without sync");
}

void Object::wait()
{
    wait(-1);
}

void Object::notify()
{
    if (!monitor().notifyAll())
        throw new Exception("notify called without sync");
}

void Object::notifyAll()
{
    notify();
}

bool Object::instanceOf(const char* className) const
{
    return isClassName(className, "Object");
}

} // namespace lang
