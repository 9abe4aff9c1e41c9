// tabwright-cli: the window's conversion from a command line, without a display.

#include "cli/CliOptions.h"
#include "cli/ConsoleRunWindow.h"
#include "cli/ConsoleText.h"
#include "cli/Terminal.h"
#include "cli/WatchedSource.h"
#include "convert/RunContext.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void PrintMessage(MessageIcon icon, const std::string& text) {
    std::cerr << MessageLines(MessageKind(icon), text) << std::flush;
}

int UsageError(const std::string& fault, CliCommand command) {
    std::cerr << kProgramName << ": " << Printable(fault) << "\n"
              << "Try '" << kProgramName
              << (command == CliCommand::Convert     ? " convert"
                  : command == CliCommand::Tables    ? " tables"
                  : command == CliCommand::Databases ? " databases"
                                                     : "")
              << " --help'.\n";
    return kExitUsage;
}

// Both passwords are read before either server is reached, MySQL's first, as the window has
// all six fields before Next.
bool ReadPasswords(const CliOptions& options, std::string& mysql, std::string& oracle) {
    if (!ReadPassword("MySQL password: ", mysql)) {
        std::cerr << kProgramName << ": no MySQL password: standard input ended, or its line "
                  << "is too long\n";
        return false;
    }
    if (options.command == CliCommand::Convert && !ReadPassword("Oracle password: ", oracle)) {
        WipeSecret(mysql);
        std::cerr << kProgramName << ": no Oracle password: standard input ended, or its line "
                  << "is too long\n";
        return false;
    }
    return true;
}

// The listed table a command-line name means: the name itself, or the form the listing
// printed it in.
const std::string* ListedTable(const std::vector<std::string>& listed, const std::string& name) {
    for (const std::string& table : listed) {
        if (table == name)
            return &table;
    }
    for (const std::string& table : listed) {
        if (Printable(table) == name)
            return &table;
    }
    return nullptr;
}

int Convert(RunContext& context, WatchedSource& source, const CliOptions& options) {
    const std::vector<std::string> listed = source.ListTables();
    // As the selection page hands its list to Convert: every listed table, in list order,
    // checked when it is named (or when none is named).
    std::vector<bool> checked(listed.size(), options.tables.empty());
    for (const std::string& name : options.tables) {
        const std::string* table = ListedTable(listed, name);
        if (table == nullptr) {
            PrintMessage(MessageIcon::None,
                         name + " table is not in the " + options.database + " database.");
            return kExitUsage;
        }
        checked[static_cast<std::size_t>(table - listed.data())] = true;
    }
    RunRequest request;
    request.database = options.database;
    for (std::size_t i = 0; i < listed.size(); ++i)
        request.tables.push_back({listed[i], checked[i]});
    request.checkMarksToClear = listed.size();

    const bool terminal = IsTerminal(STDERR_FILENO);
    ConsoleRunWindow::Settings settings;
    settings.terminal = terminal;
    settings.width = terminal ? TerminalWidth(STDERR_FILENO) : 0;
    settings.readWholeTables = options.readWholeTables;
    ConsoleRunWindow window(std::cerr, settings);
    source.onTableTakenUp = [&window](const std::string& table) { window.TableTakenUp(table); };

    InterruptibleRun run(context);
    window.onRunBegins = [&run] { run.RepeatEarlyInterrupt(); };
    if (!run.Start(window, std::move(request)))
        return 1;
    run.Wait();
    source.onTableTakenUp = nullptr;

    if (window.HasCompletion())
        std::cout << RunSummary(window.CompletionText(), window.CompletionDetails()) << std::flush;
    return RunExitStatus(context.LastRun(), InterruptCount() > 0);
}

int Run(const CliOptions& options) {
    InstallInterruptHandler(IsTerminal(STDERR_FILENO));
    if (const std::optional<std::string> missing = MissingConnectionField(options)) {
        PrintMessage(MessageIcon::Information, *missing);
        return kExitUsage;
    }

    std::string mysqlPassword;
    std::string oraclePassword;
    if (!ReadPasswords(options, mysqlPassword, oraclePassword))
        return kExitUsage;

    auto watched = std::make_unique<WatchedSource>();
    WatchedSource& source = *watched;
    RunContext context(std::move(watched), std::make_unique<TargetConnection>());

    // The connection page's order: the MySQL fields and connection, then Oracle's.
    if (mysqlPassword.empty()) {
        WipeSecret(oraclePassword);
        PrintMessage(MessageIcon::Information, "Please enter MySQL Password.");
        return kExitUsage;
    }
    const bool connected = source.Connect(*options.mysqlServer, *options.mysqlLogin, mysqlPassword);
    WipeSecret(mysqlPassword);
    if (!connected) {
        WipeSecret(oraclePassword);
        PrintMessage(MessageIcon::None, kMySqlConnectFailedText);
        return kExitUsage;
    }

    if (options.command == CliCommand::Convert) {
        if (oraclePassword.empty()) {
            PrintMessage(MessageIcon::Information, "Please enter ORACLE Password.");
            return kExitUsage;
        }
        try {
            context.Target().Open(*options.oracleService, *options.oracleUser, oraclePassword);
        } catch (const TargetError& error) {
            WipeSecret(oraclePassword);
            PrintMessage(MessageIcon::None, OracleConnectFailedText(error));
            return kExitUsage;
        }
        WipeSecret(oraclePassword);
    }

    if (options.command == CliCommand::Databases) {
        for (const std::string& name : source.ListDatabases())
            std::cout << Printable(name) << '\n';
        return 0;
    }
    // A database that cannot be made current lists nothing: the tables of the one that stays
    // current would be converted under the wrong name.
    if (!source.UseDatabase(options.database)) {
        PrintMessage(MessageIcon::None, DatabaseNotOpenedText(options.database));
        return kExitUsage;
    }
    if (options.command == CliCommand::Tables) {
        for (const std::string& name : source.ListTables())
            std::cout << Printable(name) << '\n';
        return 0;
    }
    return Convert(context, source, options);
}

} // namespace

int main(int argc, char** argv) {
    const CliParse parse = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parse.error.empty())
        return UsageError(parse.error, parse.options.command);
    if (parse.options.help) {
        std::cout << HelpText(parse.options.command);
        return 0;
    }
    if (parse.options.version) {
        std::cout << VersionText();
        return 0;
    }
    const int status = Run(parse.options);
    std::cout.flush();
    return status;
}
