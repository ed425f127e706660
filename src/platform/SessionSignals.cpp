/*
 * Notes when SIGTERM or SIGINT first arrives and passes the signal on to the handler it replaced.
 * The constructor saves the earlier handlers in gBefore, note() looks them up there, and the
 * destructor puts them back. The time is kept in a global, so received() still answers after the
 * instance is gone.
 */
#include "platform/SessionSignals.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
struct sigaction gBefore[2];
// Nanoseconds on the monotonic clock (the steady clock's), 0 for none yet.
std::atomic<std::int64_t> gReceivedAt{0};

void note(int signal)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t none = 0;
    // Just the first signal replaces the 0. The added 1 keeps a clock reading of 0 apart from
    // "none yet", and received() takes it off again: 5 s and 7 ns is stored as 5000000008.
    gReceivedAt.compare_exchange_strong(none, std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec + 1);
    for (int i = 0; i < 2; ++i) {
        if (kSignals[i] != signal)
            continue;
        const struct sigaction& before = gBefore[i];
        if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
            before.sa_handler(signal);
        else if (before.sa_handler == SIG_DFL) {
            // Nobody else handles it: it ends the program as it would have.
            sigaction(signal, &before, nullptr);
            // The signal is blocked while note() runs, so this one is delivered once note()
            // returns.
            raise(signal);
        }
    }
}

}  // namespace

// One instance at a time: a second would save note() as the earlier handler, and note() would then
// call itself.
SessionSignals::SessionSignals()
{
    struct sigaction noting = {};
    noting.sa_handler = note;
    sigemptyset(&noting.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &noting, &gBefore[i]);
}

SessionSignals::~SessionSignals()
{
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &gBefore[i], nullptr);
}

std::optional<std::chrono::steady_clock::time_point> SessionSignals::received()
{
    const std::int64_t at = gReceivedAt.load();
    if (at == 0)
        return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at - 1));
}

}  // namespace platform
