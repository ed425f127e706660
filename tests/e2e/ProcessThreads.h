#pragma once

// The threads of this process, for the runs that must leave none of theirs behind.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/WaitFor.h"

#include <unistd.h>

namespace e2e {

inline int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Whether the condition comes true within ten seconds.
template <class Condition>
bool eventually(Condition condition)
{
    return support::waitFor(condition, std::chrono::seconds(10), std::chrono::milliseconds(2));
}

// The names of the threads still running, for the failure message.
inline std::string threadNames()
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// The thread sanitizer starts a thread of its own at the first thread a process
// creates, and keeps it to the end: this lets that happen, so that a count taken
// afterwards holds only the threads that come and go. False if a thread of ours
// did not end.
inline bool settleBackgroundThreads()
{
    pid_t probe = 0;
    std::thread([&] { probe = gettid(); }).join();
    return eventually([&] { return !std::filesystem::exists("/proc/self/task/" + std::to_string(probe)); });
}

} // namespace e2e
