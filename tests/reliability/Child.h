#pragma once

// Runs another program as a user would: its own process group, the test's environment
// with a few changes, standard output and error read to the end, and how much memory
// it took at most.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

namespace fs = std::filesystem;

struct Outcome {
    // The exit code, or -1 when the program was ended by a signal.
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

inline std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    os << "exit " << o.exitCode << " signal " << o.signal << (o.timedOut ? " (timed out)" : "") << "\n--- stderr:\n"
       << o.err.substr(0, 4000);
    return os;
}

struct Launch {
    std::vector<std::string> args;              // args[0] is the program
    std::map<std::string, std::string> set;     // variables to set
    std::vector<std::string> unset;             // variables to remove
    int timeoutMs = 60000;
    // When not negative: SIGTERM this long after the start, as a session's end sends it,
    // but not before the program runs this many threads (a program that handles the
    // signal installs its handler some time after it starts).
    int terminateAfterMs = -1;
    int terminateAtThreads = 0;
    int terminateSignal = SIGTERM;  // or SIGINT, as Ctrl+C in a terminal sends
    // Called in the parent with the child's pid and each piece of standard output as
    // it comes; answering true kills the child with SIGKILL at once.
    std::function<bool(pid_t, const std::string& newOutput)> watch;
};

// The high-water marks of a running program's memory and address space. (The exit
// status's figure will not do: it includes what the test process itself held when it
// forked the program.)
inline void samplePeaks(pid_t pid, Outcome& outcome)
{
    // Not before the program itself runs: until then the figures are the test's own.
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", failed);
    if (failed || program == fs::read_symlink("/proc/self/exe", failed))
        return;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* status = std::fopen(path, "r");
    if (!status)
        return;
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmPeak: %ld kB", &kb) == 1)
            outcome.peakVirtualKb = std::max(outcome.peakVirtualKb, kb);
        else if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            outcome.maxRssKb = std::max(outcome.maxRssKb, kb);
    }
    std::fclose(status);
}

inline int threadCount(pid_t pid)
{
    std::error_code failed;
    int n = 0;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/task", failed), end; !failed && it != end;
         it.increment(failed))
        ++n;
    return n;
}

inline Outcome run(const Launch& launch)
{
    Outcome outcome;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return outcome;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        for (const auto& name : launch.unset)
            unsetenv(name.c_str());
        for (const auto& [name, value] : launch.set)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : launch.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(outPipe[0]);
        close(errPipe[0]);
        return outcome;
    }
    setpgid(pid, pid);

    const auto begun = std::chrono::steady_clock::now();
    const auto deadline = begun + std::chrono::milliseconds(launch.timeoutMs);
    const auto terminateAt = begun + std::chrono::milliseconds(launch.terminateAfterMs);
    bool terminated = launch.terminateAfterMs < 0;
    bool killed = false;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 && !killed) {
            outcome.timedOut = true;
            kill(-pid, SIGKILL);
            killed = true;
        }
        if (!terminated && std::chrono::steady_clock::now() >= terminateAt &&
            threadCount(pid) >= launch.terminateAtThreads) {
            kill(pid, launch.terminateSignal);
            terminated = true;
        }
        samplePeaks(pid, outcome);
        const int ready = poll(fds, 2, killed ? 1000 : static_cast<int>(std::min<long>(left.count() + 1, 10)));
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            std::string piece(buffer, static_cast<std::size_t>(n));
            (i == 0 ? outcome.out : outcome.err) += piece;
            if (i == 0 && launch.watch && !killed && launch.watch(pid, piece)) {
                kill(pid, SIGKILL);
                killed = true;
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    // The group outlives its leader only while some other member runs.
    outcome.leftRunning = kill(-pid, 0) == 0;
    if (outcome.leftRunning)
        kill(-pid, SIGKILL);
    return outcome;
}

// A fresh folder below the build tree for one test.
inline fs::path freshFolder(const std::string& name)
{
    const fs::path dir = fs::path(SPRONGLE_BUILD_DIR) / "tests/reliability/work" / name;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir;
}

// How many times a loop runs: a figure that fits the normal run of the tests, or,
// with SPRONGLE_RELIABILITY_LONG=1 in the environment, the long form run by hand.
inline int rounds(int ciFigure, int longFigure)
{
    const char* asked = std::getenv("SPRONGLE_RELIABILITY_LONG");
    return asked && std::string(asked) == "1" ? longFigure : ciFigure;
}

}  // namespace reliability
