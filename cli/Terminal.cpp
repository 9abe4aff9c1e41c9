#include "Terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What the handler may touch: lock-free atomics and a terminal state written before the flag
// that lets the handler read it.
static_assert(std::atomic<RunContext*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<RunContext*> g_runInProgress{nullptr};
std::atomic<int> g_interrupts{0};
std::atomic<bool> g_echoOff{false};
termios g_savedTerminal{};
bool g_stderrIsTerminal = false;

constexpr std::size_t kLongestPassword = 4096;

void WriteAll(const char* text, int fd = STDERR_FILENO) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

extern "C" void OnInterrupt(int) {
    const int savedErrno = errno;
    const int count = g_interrupts.fetch_add(1) + 1;
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
        WriteAll("\n");
        _exit(130);
    }
    RunContext* run = g_runInProgress.load();
    if (count == 1 && run != nullptr) {
        run->RequestInterrupt();
        if (g_stderrIsTerminal)
            WriteAll("\r\x1b[K");
        WriteAll("information: Ctrl+C: the run ends after the row in hand and keeps every "
                 "committed row; Ctrl+C again ends the program at once.\n");
        errno = savedErrno;
        return;
    }
    if (g_stderrIsTerminal)
        WriteAll("\n");
    _exit(130);
}

} // namespace

void InstallInterruptHandler(bool stderrIsTerminal) {
    g_stderrIsTerminal = stderrIsTerminal;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

int InterruptCount() {
    return g_interrupts.load();
}

InterruptibleRun::InterruptibleRun(RunContext& context) : m_context(context) {
    g_runInProgress.store(&context);
}

InterruptibleRun::~InterruptibleRun() {
    g_runInProgress.store(nullptr);
}

bool InterruptibleRun::Start(ConversionWindow& window, RunRequest request) {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigset_t before;
    // A new thread inherits the mask of the thread that makes it.
    pthread_sigmask(SIG_BLOCK, &interrupt, &before);
    const bool started = m_context.StartRun(window, std::move(request));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

void InterruptibleRun::Wait() {
    m_context.WaitForRun();
}

void InterruptibleRun::RepeatEarlyInterrupt() {
    if (g_interrupts.load() > 0)
        m_context.RequestInterrupt();
}

bool ReadPassword(const char* prompt, std::string& password) {
    password.clear();
    const bool terminal =
        isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0;
    // The prompt goes to the terminal the password is typed at, even when standard error
    // has been sent elsewhere.
    int promptFd = STDERR_FILENO;
    if (terminal) {
        const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (tty >= 0)
            promptFd = tty;
        // Echo goes off before the prompt shows: whatever answers the prompt is never echoed.
        termios silent = g_savedTerminal;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        g_echoOff = true;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        WriteAll(prompt, promptFd);
    }
    // Byte by byte: whatever follows the line stays unread for the next password.
    bool any = false;
    bool tooLong = false;
    for (;;) {
        char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        if (password.size() < kLongestPassword)
            password += c;
        else
            tooLong = true;
    }
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
        g_echoOff = false;
        WriteAll("\n", promptFd);
        if (promptFd != STDERR_FILENO)
            close(promptFd);
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (tooLong)
        WipeSecret(password);
    return any && !tooLong;
}

void WipeSecret(std::string& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

bool IsTerminal(int fd) {
    return isatty(fd) != 0;
}

std::size_t TerminalWidth(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}
