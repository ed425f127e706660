#pragma once

// A shell command line run to its end, as a person would type it: what it printed on
// each stream and how it ended. It gets a time limit like every program a test runs.

#include "support/ChildProcess.h"

#include <string>

namespace support {

class Command {
public:
    // errorsIntoOutput: standard error joins standard output, in the order written.
    static Outcome run(const std::string& commandLine, bool errorsIntoOutput = false, int timeoutMs = 300000);
};

}  // namespace support
