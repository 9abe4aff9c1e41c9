#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// One run of a program as a separate process, with everything it showed.
struct ProcessRun {
    std::string out;      // standard output (always a pipe)
    std::string err;      // standard error, when it is a pipe
    std::string terminal; // what the pseudo-terminal showed (standard input and error)
    int exitCode = -1;    // -1 when a signal ended it
    int signal = 0;
    bool timedOut = false;
    // Every /proc/<pid>/cmdline and /proc/<pid>/environ read while it ran.
    std::string procTexts;
};

struct ProcessOptions {
    std::vector<std::string> args; // args[0] is the program's path
    // The whole environment; the test's own when empty.
    std::vector<std::string> environment;
    // Pipe mode: written to standard input at the start, which then ends.
    std::string input;
    // Terminal mode: standard input and standard error on a pseudo-terminal (the process's
    // controlling terminal), standard output on a pipe. Each answer is typed once its prompt
    // has shown, in turn.
    bool terminal = false;
    std::vector<std::pair<std::string, std::string>> answers;
    // Called every few milliseconds while the process runs.
    std::function<void(pid_t pid, const ProcessRun& sofar)> watch;
    std::chrono::seconds timeout{120};
};

ProcessRun RunProcess(const ProcessOptions& options);

// The test's environment with the entries given replacing those of the same name; an entry
// "NAME" without "=" removes NAME.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);
