/*
 * Gives the whole line to /bin/sh as one argument, so quotes, pipes and redirections are the
 * shell's work.
 */
#include "support/Command.h"

namespace support {

Outcome Command::run(const std::string& commandLine, bool errorsIntoOutput, int timeoutMs)
{
    Launch launch;
    launch.args = {"/bin/sh", "-c", commandLine};
    launch.errorsIntoOutput = errorsIntoOutput;
    launch.timeoutMs = timeoutMs;
    return ChildProcess::run(launch);
}

}  // namespace support
