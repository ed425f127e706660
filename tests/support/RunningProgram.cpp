#include "support/RunningProgram.h"

#include <signal.h>

namespace support {

RunningProgram::RunningProgram(Launch launch)
{
    // The launch's own watch has each piece before out() shows it: a test that waits for
    // a piece in out() then finds that the watch has seen it too, however the threads run.
    launch.watch = [this, theirs = launch.watch](pid_t pid, const std::string& piece) {
        const bool stop = theirs && theirs(pid, piece);
        std::lock_guard<std::mutex> hold(mutex);
        output += piece;
        return stop;
    };
    process = std::make_unique<ChildProcess>(launch);
    reader = std::thread([this] {
        ended_ = process->wait();
        finished = true;
    });
}

RunningProgram::~RunningProgram()
{
    process->stop();
    if (reader.joinable())
        reader.join();
}

std::string RunningProgram::out()
{
    std::lock_guard<std::mutex> hold(mutex);
    return output;
}

void RunningProgram::terminate()
{
    ::kill(process->pid(), SIGTERM);
}

const Outcome& RunningProgram::outcome()
{
    if (reader.joinable())
        reader.join();
    return ended_;
}

}  // namespace support
