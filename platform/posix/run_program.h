// Starting a helper program: found in PATH, given its arguments as words
// (never through a shell), standard streams on /dev/null.
#pragma once

#include <string>
#include <vector>

namespace kelvash::posix {

struct ProgramRun {
    bool started = false;  // false: not installed or could not be started (error says why)
    int error = 0;         // errno of the start
    int exitStatus = -1;   // its exit status; -1 when it was killed or ended by a signal
};

// Runs words[0] with the arguments words[1...] and waits for it to end, at
// most timeoutMs milliseconds; a program still running then is killed.
ProgramRun RunProgram(const std::vector<std::string>& words, int timeoutMs = 10000);

}  // namespace kelvash::posix
