#pragma once

#include <mutex>

namespace lang {

class Object;

// The runtime's process-wide objects. Each is created on first use (so no other global
// can reach one before it exists) and destroyed once at exit, in the reverse order of
// creation, by the C++ runtime.

// Guards only the creation of each object's monitor; nothing else is done while holding it.
std::mutex& globalLock();

// The monitor taken by String around the release and reallocation of a text buffer.
// Innermost: no other monitor is entered while holding it.
Object* allocationLock();

// The monitor held around every call into the sound system. Innermost, like the above.
Object* audioLock();

} // namespace lang
