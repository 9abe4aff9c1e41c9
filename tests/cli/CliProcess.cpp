#include "CliProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

} // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || NameOf(change) == NameOf(text);
        if (!replaced)
            environment.push_back(text);
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

ProcessRun RunProcess(const ProcessOptions& options) {
    std::vector<std::string> args = options.args;
    std::vector<std::string> environment =
        options.environment.empty() ? EnvironmentWith({}) : options.environment;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int in[2] = {-1, -1};
    int master = -1;
    std::string slaveName;
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (options.terminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char name[128];
        if (ptsname_r(master, name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal name");
        slaveName = name;
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 30;
        ioctl(master, TIOCSWINSZ, &size);
    } else if (pipe2(err, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (options.terminal) {
            setsid();
            const int slave = open(slaveName.c_str(), O_RDWR);
            if (slave < 0)
                _exit(127);
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, 0);
            dup2(slave, 2);
        } else {
            dup2(in[0], 0);
            dup2(err[1], 2);
        }
        dup2(out[1], 1);
        signal(SIGINT, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    ProcessRun run;
    const std::string proc = "/proc/" + std::to_string(pid);
    const auto lookAtProcess = [&] {
        run.procTexts += ReadAll(proc + "/cmdline") + "\n" + ReadAll(proc + "/environ") + "\n";
    };
    lookAtProcess();
    close(out[1]);
    if (!options.terminal) {
        close(err[1]);
        close(in[0]);
        std::size_t written = 0;
        while (written < options.input.size()) {
            const ssize_t n =
                write(in[1], options.input.data() + written, options.input.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        close(in[1]);
    }

    pollfd fds[2] = {{out[0], POLLIN, 0}, {options.terminal ? master : err[0], POLLIN, 0}};
    int open = 2;
    std::size_t answered = 0;
    std::size_t searchFrom = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        lookAtProcess();
        if (options.watch)
            options.watch(pid, run);
        if (poll(fds, 2, 5) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            pollfd& fd = fds[i];
            if (fd.fd < 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(fd.fd, buffer, sizeof buffer);
            if (got <= 0) {
                // A pseudo-terminal whose other side is closed reads as EIO.
                if (got < 0 && errno == EINTR)
                    continue;
                close(fd.fd);
                fd.fd = -1;
                --open;
                continue;
            }
            std::string& into = i == 0 ? run.out : options.terminal ? run.terminal : run.err;
            into.append(buffer, static_cast<std::size_t>(got));
        }
        if (options.terminal && answered < options.answers.size()) {
            const auto& [prompt, answer] = options.answers[answered];
            const std::size_t at = run.terminal.find(prompt, searchFrom);
            if (at != std::string::npos) {
                searchFrom = at + prompt.size();
                const std::string line = answer + "\n";
                if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                    throw std::runtime_error("cannot type into the pseudo-terminal");
                ++answered;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0)
            close(fd.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}
