#pragma once

#include "convert/RunContext.h"

#include <cstddef>
#include <string>

// SIGINT for the whole program: while a run is in progress the first Ctrl+C asks it to end
// after the row in hand and the second ends the program at once; at any other time Ctrl+C
// ends the program at once (with the terminal's echo restored). The program then exits
// with status 130.
void InstallInterruptHandler(bool stderrIsTerminal);
// Ctrl+C presses so far.
int InterruptCount();

// A run the first Ctrl+C interrupts. The handler reaches the context only while this object
// lives: a signal handler can take no parameter.
class InterruptibleRun {
public:
    explicit InterruptibleRun(RunContext& context);
    ~InterruptibleRun();
    InterruptibleRun(const InterruptibleRun&) = delete;
    InterruptibleRun& operator=(const InterruptibleRun&) = delete;

    // Starts the run on its worker with SIGINT blocked there, so that the signal always
    // reaches the waiting thread and never breaks off a call to either server.
    bool Start(ConversionWindow& window, RunRequest request);
    void Wait();
    // For the window's start of the run: the run clears its signals when it starts, so a
    // Ctrl+C that came before is given to it again.
    void RepeatEarlyInterrupt();

private:
    RunContext& m_context;
};

// A password from the terminal, without echo and after a prompt on standard error, or, when
// standard input is not a terminal, the next line of standard input. False when standard
// input ends before any character.
bool ReadPassword(const char* prompt, std::string& password);
// Overwrites a password that is no longer needed.
void WipeSecret(std::string& secret);

bool IsTerminal(int fd);
// The terminal's width in columns, 0 when it does not say.
std::size_t TerminalWidth(int fd);
