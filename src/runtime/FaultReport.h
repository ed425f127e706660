#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace lang {

class Exception;

// The loops that keep the game running through a failure (a logic step, a paint or an
// event that threw) say what failed on standard error instead of dropping it. Each distinct
// line is written once: a fault that comes back every frame shows up once instead of
// flooding the terminal, and a different one still shows.
class FaultReport {
public:
    // Past this many distinct lines one last note is written and nothing more, so that
    // faults whose messages always differ cannot grow the list without end.
    static constexpr std::size_t kMaxDistinct = 64;

    explicit FaultReport(std::FILE* out);

    // The running program's report, on standard error.
    static FaultReport& standard();

    // Writes "sprongle: <what> failed: <message of fault>" unless that line was written
    // before; answers whether anything was written. The fault stays the caller's.
    bool report(const char* what, const Exception* fault);

private:
    std::FILE* const out;
    std::mutex lock;
    std::set<std::string> written;
    bool full = false;
};

} // namespace lang
