/*
 * Keeps three process-wide counters and prints them as one line on standard error. The counting
 * methods add to file-level atomics, which the getters and the report read back, so neither side
 * takes a lock. The line goes out through report() or on SIGUSR1, and both stay without effect
 * here until startReporting() has run.
 */
#include "platform/ActivityCounts.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<std::uint64_t> presentCount{0};
std::atomic<std::uint64_t> audioCallbackCount{0};
std::atomic<std::uint64_t> presentWaitCount{0};
std::atomic<bool> reporting{false};

// Built by hand: a signal handler may not use stdio.
char* appendNumber(char* at, std::uint64_t n)
{
    // A 64-bit count has at most 20 digits. They come out lowest first, so they are stored and
    // then copied backwards; the do loop makes 0 give "0".
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    while (count)
        *at++ = digits[--count];
    return at;
}

char* appendText(char* at, const char* text)
{
    while (*text)
        *at++ = *text++;
    return at;
}

void writeReport()
{
    // Fits the longest line: 61 characters of text, three numbers of 20 digits and the newline
    // make 122.
    char line[128];
    char* at = appendText(line, "sprongle: counts: presents ");
    at = appendNumber(at, presentCount.load());
    at = appendText(at, ", audio callbacks ");
    at = appendNumber(at, audioCallbackCount.load());
    at = appendText(at, ", present waits ");
    at = appendNumber(at, presentWaitCount.load());
    *at++ = '\n';
    ssize_t written = ::write(STDERR_FILENO, line, std::size_t(at - line));
    (void)written;
}

void onSignal(int)
{
    writeReport();
}

} // namespace

void ActivityCounts::countPresent()
{
    presentCount.fetch_add(1, std::memory_order_relaxed);
}

void ActivityCounts::countAudioCallback()
{
    audioCallbackCount.fetch_add(1, std::memory_order_relaxed);
}

void ActivityCounts::countPresentWait()
{
    presentWaitCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ActivityCounts::presents()
{
    return presentCount.load();
}

std::uint64_t ActivityCounts::audioCallbacks()
{
    return audioCallbackCount.load();
}

std::uint64_t ActivityCounts::presentWaits()
{
    return presentWaitCount.load();
}

void ActivityCounts::report()
{
    if (reporting)
        writeReport();
}

void ActivityCounts::startReporting()
{
    reporting = true;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts are resumed where the system can, rather than failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

} // namespace platform
