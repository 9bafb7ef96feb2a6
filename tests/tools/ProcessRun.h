#pragma once

#include <string>
#include <vector>

namespace kestrova::testing {

struct ProcessOutcome {
    int exitStatus = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

struct ProcessSetup {
    // "NAME=VALUE" entries added to (or replacing those of) this process's environment.
    std::vector<std::string> environment;
    // Standard error on a new pseudo-terminal instead of a pipe (the terminal
    // turns each "\n" into "\r\n").
    bool errOnTerminal = false;
};

// Starts `program` with exactly `arguments` (no shell), empty standard input,
// waits for it and collects both output streams. Throws std::runtime_error when
// it cannot be started. Safe to call from several threads.
ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessSetup& setup = {});

}  // namespace kestrova::testing
