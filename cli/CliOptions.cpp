#include "CliOptions.h"

#include "convert/ConnectionTexts.h"

#include <array>
#include <string_view>

#ifndef TABWRIGHT_VERSION
#define TABWRIGHT_VERSION "unknown"
#endif

namespace {

struct ValueOption {
    std::string_view name;
    std::optional<std::string> CliOptions::*field;
    bool convertOnly;
};

constexpr std::array<ValueOption, 4> kValueOptions = {{
    {"--mysql-server", &CliOptions::mysqlServer, false},
    {"--mysql-login", &CliOptions::mysqlLogin, false},
    {"--oracle-service", &CliOptions::oracleService, true},
    {"--oracle-user", &CliOptions::oracleUser, true},
}};

std::optional<CliCommand> CommandNamed(std::string_view word) {
    if (word == "databases")
        return CliCommand::Databases;
    if (word == "tables")
        return CliCommand::Tables;
    if (word == "convert")
        return CliCommand::Convert;
    return std::nullopt;
}

const char* CommandName(CliCommand command) {
    switch (command) {
    case CliCommand::Databases:
        return "databases";
    case CliCommand::Tables:
        return "tables";
    case CliCommand::Convert:
        return "convert";
    case CliCommand::None:
        break;
    }
    return "";
}

// What the command takes besides options; an empty text when the arguments fit.
std::string CheckArguments(CliOptions& options, const std::vector<std::string>& arguments) {
    switch (options.command) {
    case CliCommand::None:
        return "no command given";
    case CliCommand::Databases:
        if (!arguments.empty())
            return "databases takes no arguments, but '" + arguments.front() + "' was given";
        return {};
    case CliCommand::Tables:
        if (arguments.empty())
            return "tables needs a DATABASE";
        if (arguments.size() > 1)
            return "tables takes one DATABASE, but '" + arguments[1] + "' was given too";
        options.database = arguments.front();
        return {};
    case CliCommand::Convert:
        if (arguments.empty())
            return "convert needs a DATABASE";
        options.database = arguments.front();
        options.tables.assign(arguments.begin() + 1, arguments.end());
        return {};
    }
    return {};
}

} // namespace

CliParse ParseCommandLine(const std::vector<std::string>& args) {
    CliParse parse;
    CliOptions& options = parse.options;
    std::vector<std::string> arguments; // the command's own, after the command word
    std::string fault;
    std::vector<std::string> convertOnlyGiven;
    bool commandSeen = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!looksLikeOption) {
            if (!commandSeen) {
                commandSeen = true;
                const std::optional<CliCommand> command = CommandNamed(arg);
                if (!command) {
                    parse.error = "unknown command '" + arg + "'";
                    return parse;
                }
                options.command = *command;
            } else {
                arguments.push_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version" || arg == "-v") {
            options.version = true;
            continue;
        }
        if (arg == "--read-whole-tables") {
            options.readWholeTables = true;
            convertOnlyGiven.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        bool known = false;
        for (const ValueOption& option : kValueOptions) {
            if (name != option.name)
                continue;
            known = true;
            if (equals != std::string::npos) {
                options.*option.field = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                options.*option.field = args[++i];
            } else if (fault.empty()) {
                fault = std::string(name) + " needs a value";
            }
            if (option.convertOnly)
                convertOnlyGiven.emplace_back(name);
        }
        if (!known && fault.empty())
            fault = "unknown option '" + std::string(name) + "'";
    }

    if (options.help || options.version)
        return parse;
    if (!fault.empty()) {
        parse.error = fault;
        return parse;
    }
    parse.error = CheckArguments(options, arguments);
    if (parse.error.empty() && options.command != CliCommand::Convert &&
        !convertOnlyGiven.empty()) {
        parse.error = convertOnlyGiven.front() + " is an option of convert, not of " +
                      CommandName(options.command);
    }
    return parse;
}

std::optional<std::string> MissingConnectionField(const CliOptions& options) {
    struct Field {
        const std::optional<std::string>& value;
        const char* text;
        const char* option;
        bool convertOnly;
    };
    // The window's order: the MySQL fields, then the Oracle ones.
    const Field fields[] = {
        {options.mysqlServer, kEnterMySqlServerText, "--mysql-server", false},
        {options.mysqlLogin, kEnterMySqlLoginText, "--mysql-login", false},
        {options.oracleService, kEnterOracleServiceText, "--oracle-service", true},
        {options.oracleUser, kEnterOracleUserText, "--oracle-user", true},
    };
    for (const Field& field : fields) {
        if (field.convertOnly && options.command != CliCommand::Convert)
            continue;
        if (!field.value || field.value->empty())
            return std::string(field.text) + " (" + field.option + ")";
    }
    return std::nullopt;
}

std::string HelpText(CliCommand command) {
    const std::string mysqlOptions =
        "  --mysql-server NAME     the MySQL server (the window's MySQL Server)\n"
        "  --mysql-login NAME      the MySQL login (Login Name)\n";
    const std::string oracleOptions =
        "  --oracle-service NAME   the Oracle service: an Easy Connect string\n"
        "                          host[:port]/service or a TNS alias (Service Name)\n"
        "  --oracle-user NAME      the Oracle user (User Name)\n";
    const std::string passwords =
        "Passwords are never options or environment variables. They are read from the\n"
        "terminal without echo, MySQL's first; when standard input is not a terminal, one\n"
        "line each from it.\n";
    switch (command) {
    case CliCommand::None:
        return "Usage: tabwright-cli COMMAND [options] [ARGUMENTS]\n"
               "\n"
               "Copies MySQL tables into an Oracle database without a window: the same\n"
               "conversion as the Tabwright window, for unattended runs.\n"
               "\n"
               "Commands:\n"
               "  databases                    list the MySQL databases, one a line\n"
               "  tables DATABASE              list the tables of DATABASE, one a line\n"
               "  convert DATABASE [TABLE...]  convert the named tables, or every table\n"
               "\n"
               "Connection options, named after the window's fields:\n" +
               mysqlOptions + oracleOptions +
               "\n"
               "Other options:\n"
               "  -h, --help              show this help; after a command, that command's help\n"
               "  -v, --version           show the version\n"
               "\n" +
               passwords +
               "\n"
               "Exit status: 0 when every table and row arrived, 1 when the run completed\n"
               "with errors, 2 for a usage error or a connection that failed, 130 after\n"
               "Ctrl+C.\n";
    case CliCommand::Databases:
        return "Usage: tabwright-cli databases --mysql-server NAME --mysql-login NAME\n"
               "\n"
               "Lists the databases of the MySQL server, one a line, as the window's\n"
               "selection page lists them.\n"
               "\n"
               "Options:\n" +
               mysqlOptions +
               "  -h, --help              show this help\n"
               "\n"
               "Only the MySQL password is read.\n" +
               passwords;
    case CliCommand::Tables:
        return "Usage: tabwright-cli tables --mysql-server NAME --mysql-login NAME DATABASE\n"
               "\n"
               "Lists the tables (and views) of DATABASE, one a line, in the order of the\n"
               "window's table list.\n"
               "\n"
               "Options:\n" +
               mysqlOptions +
               "  -h, --help              show this help\n"
               "\n"
               "Only the MySQL password is read.\n" +
               passwords +
               "\n"
               "A database that cannot be opened ends the command with status 2.\n";
    case CliCommand::Convert:
        return "Usage: tabwright-cli convert --mysql-server NAME --mysql-login NAME\n"
               "           --oracle-service NAME --oracle-user NAME [--read-whole-tables]\n"
               "           DATABASE [TABLE...]\n"
               "\n"
               "Converts the named tables of DATABASE, or every table when none is named,\n"
               "in the order of the window's table list: the same run as the window's\n"
               "Convert, with the same statements to both servers.\n"
               "\n"
               "Options:\n" +
               mysqlOptions + oracleOptions +
               "  --read-whole-tables     answer Yes when the run asks whether a table\n"
               "                          without a usable key, larger than the memory\n"
               "                          available, is read whole anyway (default: No,\n"
               "                          the window's default button)\n"
               "  -h, --help              show this help\n"
               "\n" +
               passwords +
               "\n"
               "Every message the window shows in a box is printed on standard error,\n"
               "its kind (information, warning, error, question) first. Progress goes to\n"
               "standard error as well: on a terminal one line per table that updates in\n"
               "place, otherwise one plain line per table when it ends. At the end the\n"
               "completion text and one line per table (rows read, copied, not copied and\n"
               "what became of it) are printed on standard output.\n"
               "\n"
               "The first Ctrl+C ends the run after the row in hand, keeping every\n"
               "committed row, and prints the summary; a second one ends the program at\n"
               "once.\n"
               "\n"
               "Exit status: 0 when every table and row arrived; 1 when a table failed, a\n"
               "row was not copied or there was no table to convert; 2 for a usage error,\n"
               "a connection that failed or a database or table that is not there; 130\n"
               "after Ctrl+C.\n";
    }
    return {};
}

std::string VersionText() {
    return std::string(kProgramName) + " (Tabwright) " + TABWRIGHT_VERSION + "\n";
}
