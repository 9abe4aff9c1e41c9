// tabwright-cli where nothing is set up: no display, no Oracle client, no server. Help,
// version and usage errors answer there all the same.

#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A bare environment: no display, no Oracle home or client on the loader's path.
std::vector<std::string> Bare() {
    return {"PATH=/usr/bin:/bin", "ORACLE_HOME=/nonexistent/oracle", "LANG=C.UTF-8"};
}

ProcessRun RunCli(const std::vector<std::string>& arguments) {
    ProcessOptions options;
    options.args = {TABWRIGHT_CLI};
    options.args.insert(options.args.end(), arguments.begin(), arguments.end());
    options.environment = Bare();
    options.timeout = std::chrono::seconds(20);
    return RunProcess(options);
}

TEST(CliProgramTest, HelpAndVersionWithoutDisplayOrOracleClient) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: tabwright-cli COMMAND [options] [ARGUMENTS]"},
        {{"-h"}, "Usage: tabwright-cli COMMAND [options] [ARGUMENTS]"},
        {{"databases", "--help"},
         "Usage: tabwright-cli databases --mysql-server NAME --mysql-login NAME"},
        {{"tables", "--help"},
         "Usage: tabwright-cli tables --mysql-server NAME --mysql-login NAME DATABASE"},
        {{"convert", "--help"},
         "Usage: tabwright-cli convert --mysql-server NAME --mysql-login NAME"},
        {{"--version"}, std::string("tabwright-cli (Tabwright) ") + TABWRIGHT_VERSION},
    };
    for (const Case& c : cases) {
        const ProcessRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args.front() << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliProgramTest, UsageErrorsEndWithStatusTwoBeforeAnyPassword) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{}, "tabwright-cli: no command given\nTry 'tabwright-cli --help'.\n"},
        {{"convert", "shop", "--no-such-option"},
         "tabwright-cli: unknown option '--no-such-option'\nTry 'tabwright-cli convert --help'.\n"},
        {{"tables", "--mysql-login", "me", "shop"},
         "information: Please enter MySQL Server Name. (--mysql-server)\n"},
        {{"convert", "--mysql-server", "h", "--mysql-login", "me", "--oracle-user", "u", "shop"},
         "information: Please enter ORACLE Service Name. (--oracle-service)\n"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// Nothing of a window toolkit is linked: the program cannot reach for a display.
TEST(CliProgramTest, LinksNoWindowToolkit) {
    const std::string command = std::string("readelf -d '") + TABWRIGHT_CLI + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string dynamic;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe.get()))
        dynamic.append(buffer, got);
    EXPECT_NE(dynamic.find("libmariadb"), std::string::npos) << dynamic;
    for (const char* library : {"Qt", "libX11", "libxcb", "libwayland", "clntsh"})
        EXPECT_EQ(dynamic.find(library), std::string::npos) << library;
}

} // namespace
