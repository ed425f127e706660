#pragma once

#include <cstdint>

namespace platform {

// The millisecond tick count the game's timing and click counting use. It starts
// near zero when the process starts and wraps after about 49 days, like the
// tick count the game was written against; callers compare ticks by unsigned
// difference, so the wrap does no harm.
class Clock {
public:
    static std::uint32_t ticks();
};

} // namespace platform
