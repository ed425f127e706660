#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {

namespace fs = std::filesystem;

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    os << "exit " << o.exitCode << " signal " << o.signal << (o.timedOut ? " (timed out)" : "") << "\n--- stderr:\n"
       << o.err.substr(0, 4000);
    return os;
}

namespace {

// The program's path: as given when it holds a slash, else the first of that name on
// PATH. Looked up here, as the child may do no more than the least between fork and exec.
std::string programPath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return name;
}

// The test's own environment with the launch's changes, as "NAME=value" entries.
std::vector<std::string> environmentOf(const Launch& launch)
{
    std::vector<std::string> entries;
    auto named = [](const std::string& entry, const std::string& name) {
        return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
    };
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const bool changed =
            std::any_of(launch.unset.begin(), launch.unset.end(), [&](const auto& n) { return named(entry, n); }) ||
            std::any_of(launch.set.begin(), launch.set.end(), [&](const auto& v) { return named(entry, v.first); });
        if (!changed)
            entries.push_back(entry);
    }
    for (const auto& [name, value] : launch.set)
        entries.push_back(name + "=" + value);
    return entries;
}

void closeBoth(int fds[2])
{
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0)
            close(fds[i]);
}

}  // namespace

ChildProcess::ChildProcess(Launch given) : launch(std::move(given))
{
    if (launch.args.empty()) {
        ADD_FAILURE() << "no program to run";
        return;
    }
    // Everything the child needs is made before the fork: another thread of the test may
    // hold a lock (the allocator's among them) that nothing in the child would release.
    const std::string program = programPath(launch.args[0]);
    const std::vector<std::string> environment = environmentOf(launch);
    std::vector<char*> argv, envp;
    for (const std::string& a : launch.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string workDir = launch.workDir.string();
    const std::string cannotRun = "cannot run " + program + "\n";

    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    if (launch.capture &&
        (pipe2(outPipe, O_CLOEXEC) != 0 || (!launch.errorsIntoOutput && pipe2(errPipe, O_CLOEXEC) != 0))) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        closeBoth(outPipe);
        closeBoth(errPipe);
        return;
    }
    const pid_t parent = getpid();
    child = fork();
    if (child == 0) {
        setpgid(0, 0);
        // Should the test die before it could kill the program, the program dies with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        if (launch.capture) {
            dup2(outPipe[1], STDOUT_FILENO);
            dup2(launch.errorsIntoOutput ? outPipe[1] : errPipe[1], STDERR_FILENO);
        }
        if (workDir.empty() || chdir(workDir.c_str()) == 0)
            execve(program.c_str(), argv.data(), envp.data());
        [[maybe_unused]] ssize_t said = write(STDERR_FILENO, cannotRun.data(), cannotRun.size());
        _exit(127);
    }
    if (outPipe[1] >= 0)
        close(outPipe[1]);
    if (errPipe[1] >= 0)
        close(errPipe[1]);
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        closeBoth(outPipe);
        closeBoth(errPipe);
        return;
    }
    // Set here too, so that the group is there before the first kill of it.
    setpgid(child, child);
    outFd = outPipe[0];
    errFd = errPipe[0];
}

ChildProcess::~ChildProcess()
{
    if (outFd >= 0)
        close(outFd);
    if (errFd >= 0)
        close(errFd);
    if (child > 0 && !reaped) {
        kill(-child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

Outcome ChildProcess::run(const Launch& launch)
{
    ChildProcess child(launch);
    return child.wait();
}

// The high-water marks of a running program's memory and address space. (The exit
// status's figure will not do: it includes what the test process itself held when it
// forked the program.)
void ChildProcess::samplePeaks(Outcome& outcome) const
{
    // Not before the program itself runs: until then the figures are the test's own.
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/" + std::to_string(child) + "/exe", failed);
    if (failed || program == fs::read_symlink("/proc/self/exe", failed))
        return;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(child));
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

int ChildProcess::threadCount() const
{
    std::error_code failed;
    int n = 0;
    for (fs::directory_iterator it("/proc/" + std::to_string(child) + "/task", failed), end; !failed && it != end;
         it.increment(failed))
        ++n;
    return n;
}

Outcome ChildProcess::wait()
{
    Outcome outcome;
    if (child <= 0 || reaped)
        return outcome;
    using Clock = std::chrono::steady_clock;
    const auto begun = Clock::now();
    const auto deadline = begun + std::chrono::milliseconds(launch.timeoutMs);
    const auto terminateAt = begun + std::chrono::milliseconds(launch.terminateAfterMs);
    bool terminated = launch.terminateAfterMs < 0;
    bool killed = false;
    // Once the group is killed, this long for its pipes to close: something outside the
    // group may hold them, and the test must not wait for it.
    constexpr auto kGrace = std::chrono::seconds(10);
    Clock::time_point giveUp = Clock::time_point::max();
    int status = 0;
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::vector<char> buffer(65536);
    while (!reaped || fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto now = Clock::now();
        if (now >= deadline && !killed) {
            outcome.timedOut = true;
            kill(-child, SIGKILL);
            killed = true;
        }
        if (stopAsked && !killed) {
            kill(-child, SIGKILL);
            killed = true;
        }
        if (killed && giveUp == Clock::time_point::max())
            giveUp = now + kGrace;
        if (now >= giveUp)
            break;
        if (!terminated && !reaped && now >= terminateAt && threadCount() >= launch.terminateAtThreads) {
            kill(child, launch.terminateSignal);
            terminated = true;
        }
        if (!reaped)
            samplePeaks(outcome);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        const int ready = poll(fds, 2, killed ? 100 : static_cast<int>(std::clamp<long>(left + 1, 0, 10)));
        if (ready < 0 && errno != EINTR) {
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                close(fds[i].fd);
                fds[i].fd = -1;
                continue;
            }
            std::string piece(buffer.data(), static_cast<std::size_t>(n));
            (i == 0 ? outcome.out : outcome.err) += piece;
            if (i == 0 && launch.watch && !killed && launch.watch(child, piece)) {
                // The group, so that nothing it started keeps the pipes open.
                kill(-child, SIGKILL);
                killed = true;
            }
        }
        if (!reaped && waitpid(child, &status, WNOHANG) == child)
            reaped = true;
    }
    for (pollfd& p : fds)
        if (p.fd >= 0)
            close(p.fd);
    outFd = errFd = -1;
    if (!reaped) {
        // Only when the pipes were given up on: the group has been killed.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
    }
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    // The group outlives its leader only while some other member runs.
    outcome.leftRunning = kill(-child, 0) == 0;
    if (outcome.leftRunning)
        kill(-child, SIGKILL);
    return outcome;
}

}  // namespace support
