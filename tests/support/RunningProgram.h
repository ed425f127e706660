#pragma once

// A program a test starts and goes on beside: waited for on a thread of its own,
// its standard output gathered as it comes, stopped or asked to end from the
// test's thread. Letting go of it kills what is left of it.

#include "support/ChildProcess.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace support {

class RunningProgram {
public:
    // The launch's own watch, if any, is still called with each piece.
    explicit RunningProgram(Launch launch);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Its standard output so far.
    std::string out();
    bool ended() const { return finished; }
    pid_t pid() const { return process->pid(); }
    // Kills it, group and all.
    void stop() { process->stop(); }
    // Asks it to end, as a session's end asks (SIGTERM).
    void terminate();
    // Waits until it has ended, by itself or stopped.
    const Outcome& outcome();

private:
    std::unique_ptr<ChildProcess> process;
    std::thread reader;
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::string output;
    Outcome ended_;
};

}  // namespace support
