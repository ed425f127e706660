#pragma once

// Another program run by a test as a user would start it: in a process group of its
// own, with the test's environment and a few changes, its output read as it comes,
// and never left behind: it is killed at its time limit, when the test lets go of it,
// and when the test process itself dies.

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace support {

struct Launch {
    std::vector<std::string> args;              // args[0] is the program: a path, or a name looked up on PATH
    std::map<std::string, std::string> set;     // variables to set
    std::vector<std::string> unset;             // variables to remove
    std::filesystem::path workDir;              // where it starts; empty: where the test runs
    // Standard output and error are read by the test (false: they go where the test's own go).
    bool capture = true;
    // Standard error goes into the same pipe as standard output, in the order written.
    bool errorsIntoOutput = false;
    // How long wait() lets it run before it kills the whole group.
    int timeoutMs = 60000;
    // When not negative: this signal this long after wait() begins, as a session's end
    // sends it, but not before the program runs this many threads (a program that
    // handles the signal installs its handler some time after it starts).
    int terminateAfterMs = -1;
    int terminateAtThreads = 0;
    int terminateSignal = SIGTERM;  // or SIGINT, as Ctrl+C in a terminal sends
    // Called with the child's pid and each piece of standard output as it comes;
    // answering true kills it (and its group) with SIGKILL at once.
    std::function<bool(pid_t, const std::string& newOutput)> watch;
};

struct Outcome {
    // The exit code, or -1 when the program was ended by a signal or could not be started.
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false;
    // Something of the process group was still there after the program itself had ended.
    bool leftRunning = false;
    // The most memory, and the most address space, it held at one time, as last seen
    // while it ran (a reservation counts though never touched; the address space is
    // meaningless under the address sanitizer).
    long maxRssKb = 0;
    long peakVirtualKb = 0;
    std::string out;
    std::string err;

    bool exitedWith(int code) const { return !timedOut && signal == 0 && exitCode == code; }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o);

class ChildProcess {
public:
    // Starts the program; a failure to start is a test failure, and wait() then answers
    // an outcome with exit code -1.
    explicit ChildProcess(Launch launch);
    // Kills what is left of the group and reaps the program.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program and waits for its end.
    static Outcome run(const Launch& launch);

    pid_t pid() const { return child; }
    // Reads its output to the end and reaps it. It is killed, group and all, once the
    // launch's time limit, counted from now, has passed, or once stop() is called.
    Outcome wait();
    // Asks a wait() running in another thread to kill the program now (a program the
    // test reads as it runs, and has seen enough of).
    void stop() { stopAsked = true; }

private:
    void samplePeaks(Outcome& outcome) const;
    int threadCount() const;

    Launch launch;
    pid_t child = -1;
    bool reaped = false;
    std::atomic<bool> stopAsked{false};
    int outFd = -1, errFd = -1;
};

}  // namespace support
