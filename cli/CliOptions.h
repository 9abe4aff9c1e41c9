#pragma once

#include <optional>
#include <string>
#include <vector>

enum class CliCommand { None, Databases, Tables, Convert };

// What the command line asks for. Passwords are never part of it.
struct CliOptions {
    CliCommand command = CliCommand::None;
    bool help = false;
    bool version = false;

    // Named after the window's fields; absent when the option was not given.
    std::optional<std::string> mysqlServer;
    std::optional<std::string> mysqlLogin;
    std::optional<std::string> oracleService;
    std::optional<std::string> oracleUser;

    std::string database;
    std::vector<std::string> tables; // convert: empty for every table
    // convert: the answer to the run's question whether a large table without a usable key
    // is read whole anyway; without the option the window's default button (No) answers.
    bool readWholeTables = false;
};

struct CliParse {
    CliOptions options;
    std::string error; // empty when the command line is usable
};

// args without the program's name. --help and --version win over any other fault but an
// unknown command.
CliParse ParseCommandLine(const std::vector<std::string>& args);

// The first connection field the command needs and the command line leaves out or empty, as
// the window asks for it ("Please enter MySQL Server Name."), with the option that gives it.
// Nothing when all are there. Passwords are checked once they are read.
std::optional<std::string> MissingConnectionField(const CliOptions& options);

// --help for the program (CliCommand::None) or for one command.
std::string HelpText(CliCommand command);
std::string VersionText();

inline constexpr const char* kProgramName = "tabwright-cli";
