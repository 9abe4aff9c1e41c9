// tabwright-cli as an operator runs it: a separate process against the demo's MariaDB and
// the Oracle simulator, each test with a fresh simulator state and, where it needs one, a
// database of its own.

#include "tests/cli/CliProcess.h"
#include "tests/support/TestMariaDb.h"
#include "tests/support/TestName.h"
#include "tools/oracle-sim/OracleSimState.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const kService = "FREEPDB1";
const char* const kOraclePassword = "sim-secret";
// The demo's own login and database (scripts/demo-data/shop.sql).
const char* const kDemoLogin = "demo";
const char* const kDemoPassword = "demo-mysql";
const char* const kDemoDatabase = "shop_demo";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Bytes below 0x20 but the line end, DEL, and the C1 controls in UTF-8.
bool HasControlCharacters(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// The progress lines of standard error that a pipe gets: "<table>: <n> rows copied, <r> rows/s".
std::vector<std::pair<std::string, long>> ProgressLines(const std::string& err) {
    static const std::regex line("^(.*): ([0-9]+) rows copied, ([0-9]+) rows/s$");
    std::vector<std::pair<std::string, long>> found;
    for (const std::string& text : Lines(err)) {
        std::smatch match;
        if (std::regex_match(text, match, line))
            found.emplace_back(match[1], std::stol(match[2]));
    }
    return found;
}

class CliRunTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = CurrentTestName();
        m_database = "cli_" + name.substr(0, 55);
        TestMariaDb::exec("DROP DATABASE IF EXISTS `" + m_database + "`; CREATE DATABASE `" +
                          m_database + "` CHARACTER SET utf8mb4");
        m_folder = std::filesystem::temp_directory_path() /
                   ("tabwright-cli-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_sim = freshState("oracle-sim.sqlite");
    }

    void TearDown() override {
        m_sim.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        TestMariaDb::exec("DROP DATABASE IF EXISTS `" + m_database + "`");
    }

    std::unique_ptr<OracleSimState> freshState(const std::string& file) {
        auto state =
            std::make_unique<OracleSimState>(OracleSimState::create((m_folder / file).string()));
        state->addService(kService);
        state->addAccount(kService, "SYSTEM", kOraclePassword, true);
        return state;
    }

    void sourceSql(const std::string& sql) {
        TestMariaDb::exec("USE `" + m_database + "`; " + sql);
    }

    // The environment that leads the program to the simulator state.
    static std::vector<std::string> environmentFor(const OracleSimState& state) {
        return EnvironmentWith({"ORACLE_SIM_STATE=" + state.path(),
                                std::string("ORACLE_HOME=") + TABWRIGHT_SIM_ORACLE_HOME,
                                "LD_LIBRARY_PATH"});
    }

    // tabwright-cli COMMAND with the connection options of the test's MariaDB login, then
    // the arguments.
    static std::vector<std::string> cli(const std::string& command,
                                        const std::vector<std::string>& arguments,
                                        const std::string& login = TestMariaDb::kLogin) {
        std::vector<std::string> args = {TABWRIGHT_CLI,       command,         "--mysql-server",
                                         TestMariaDb::host(), "--mysql-login", login};
        if (command == "convert") {
            args.insert(args.end(), {"--oracle-service", kService, "--oracle-user", "system"});
        }
        args.insert(args.end(), arguments.begin(), arguments.end());
        return args;
    }

    ProcessRun runPiped(std::vector<std::string> args, const std::string& input,
                        const OracleSimState& state) {
        ProcessOptions options;
        options.args = std::move(args);
        options.input = input;
        options.environment = environmentFor(state);
        return RunProcess(options);
    }

    static std::string passwords(const std::string& mysql = TestMariaDb::kPassword) {
        return mysql + "\n" + kOraclePassword + "\n";
    }

    std::string m_database;
    std::filesystem::path m_folder;
    std::unique_ptr<OracleSimState> m_sim;
};

// The statements both servers get from the window's engine path (the conversion driver runs
// the window's run with a console stand-in) and from tabwright-cli are the same, in the same
// order, and leave the same tables and rows behind.
TEST_F(CliRunTest, DemoConversionSendsTheWindowsStatements) {
    std::vector<std::string> listed;
    for (const TestMariaDb::Row& row :
         TestMariaDb::query(std::string("SHOW TABLES FROM ") + kDemoDatabase))
        listed.push_back(row.at(0).value_or(""));
    ASSERT_GE(listed.size(), 5u);

    // The tables command lists them as the selection page does.
    const ProcessRun tables = runPiped(cli("tables", {kDemoDatabase}, kDemoLogin),
                                       std::string(kDemoPassword) + "\n", *m_sim);
    ASSERT_EQ(tables.exitCode, 0) << tables.err;
    EXPECT_EQ(Lines(tables.out), listed);

    std::unique_ptr<OracleSimState> windowState = freshState("window.sqlite");
    std::vector<std::string> driverArgs = {TABWRIGHT_CONVERSION_DRIVER,
                                           TestMariaDb::host(),
                                           kDemoLogin,
                                           kService,
                                           "system",
                                           kDemoDatabase};
    driverArgs.insert(driverArgs.end(), listed.begin(), listed.end());
    const ProcessRun window = runPiped(driverArgs, passwords(kDemoPassword), *windowState);
    ASSERT_EQ(window.exitCode, 0) << window.err;
    ASSERT_NE(window.out.find("MySQL to ORACLE conversion completed"), std::string::npos)
        << window.out;

    const ProcessRun command =
        runPiped(cli("convert", {kDemoDatabase}, kDemoLogin), passwords(kDemoPassword), *m_sim);
    // The demo holds rows no literal can carry and a table Oracle cannot create.
    EXPECT_EQ(command.exitCode, 1) << command.err;

    const auto statements = [](const OracleSimState& state) {
        std::vector<std::string> record;
        for (const OracleSimState::Statement& s : state.statements()) {
            record.push_back(std::to_string(s.sessionSeq) + " " + s.text + " -> " +
                             std::to_string(s.ora) + " " + s.message);
        }
        return record;
    };
    const std::vector<std::string> fromWindow = statements(*windowState);
    const std::vector<std::string> fromCommand = statements(*m_sim);
    EXPECT_GT(fromWindow.size(), 3000u);
    ASSERT_EQ(fromWindow.size(), fromCommand.size());
    for (std::size_t i = 0; i < fromWindow.size(); ++i)
        ASSERT_EQ(fromWindow[i], fromCommand[i]) << "statement " << i + 1;

    ASSERT_EQ(windowState->tables().size(), m_sim->tables().size());
    for (const OracleSimState::Table& table : windowState->tables())
        EXPECT_EQ(windowState->rows(table.owner, table.name), m_sim->rows(table.owner, table.name))
            << table.name;

    // The summary: the completion text, then one line per table in list order.
    const std::vector<std::string> summary = Lines(command.out);
    ASSERT_EQ(summary.size(), listed.size() + 1) << command.out;
    EXPECT_EQ(summary[0].rfind("MySQL to ORACLE conversion completed with errors: ", 0), 0u);
    EXPECT_NE(window.out.find(summary[0]), std::string::npos) << "the window showed another end";
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(summary[i + 1].rfind(listed[i] + " \u2192 ", 0), 0u) << summary[i + 1];
}

// Through a pipe nothing steers a terminal, and each table gets one line when it ends.
TEST_F(CliRunTest, PipeGetsPlainLinesOnePerTable) {
    const ProcessRun run =
        runPiped(cli("convert", {kDemoDatabase}, kDemoLogin), passwords(kDemoPassword), *m_sim);
    ASSERT_EQ(run.exitCode, 1) << run.err;
    EXPECT_FALSE(HasControlCharacters(run.err)) << run.err;
    EXPECT_FALSE(HasControlCharacters(run.out)) << run.out;

    std::vector<std::string> listed;
    for (const TestMariaDb::Row& row :
         TestMariaDb::query(std::string("SHOW TABLES FROM ") + kDemoDatabase))
        listed.push_back(row.at(0).value_or(""));
    const auto progress = ProgressLines(run.err);
    ASSERT_EQ(progress.size(), listed.size()) << run.err;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(progress[i].first, listed[i]);
        // The count is what reached Oracle.
        const std::string oracleName = [&] {
            std::string upper;
            for (char c : listed[i])
                upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }();
        if (listed[i].find_first_not_of("abcdefghijklmnopqrstuvwxyz_ ") == std::string::npos &&
            m_sim->hasTable("SYSTEM", oracleName)) {
            EXPECT_EQ(static_cast<std::size_t>(progress[i].second),
                      m_sim->rows("SYSTEM", oracleName).size())
                << listed[i];
        }
    }
    // Every other line of standard error is a message, its kind first, or an indented
    // continuation of one.
    for (const std::string& line : Lines(run.err)) {
        const bool message = line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0 ||
                             line.rfind("information: ", 0) == 0 || line.rfind("  ", 0) == 0;
        const bool isProgress = std::any_of(progress.begin(), progress.end(), [&](const auto& p) {
            return line.rfind(p.first + ": ", 0) == 0;
        });
        EXPECT_TRUE(message || isProgress) << line;
    }
}

struct StatusCase {
    const char* name;
    const char* sql;                  // the test database's tables
    bool extendedStrings;             // the simulator takes literals up to 32767 bytes
    std::vector<std::string> args;    // after "convert" and the connection; {} for the database
    std::optional<std::string> input; // the passwords; nothing: both right
    int status;
    std::string err; // a part of standard error
    std::string out; // a part of standard output
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class CliStatusTest : public CliRunTest, public testing::WithParamInterface<StatusCase> {};

const char* const kItems = "CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(20));"
                           "INSERT INTO items VALUES (1, 'one'), (2, 'two'), (3, NULL);";
// 1,400 euro signs are 4,200 bytes: more than one literal and one VARCHAR2(4000) hold.
const char* const kLongNote =
    "CREATE TABLE notes (id INT PRIMARY KEY, body VARCHAR(1500));"
    "INSERT INTO notes VALUES (1, 'short'), (2, REPEAT('\xe2\x82\xac', 1400)), (3, 'short too');";

TEST_P(CliStatusTest, ExitStatus) {
    const StatusCase& c = GetParam();
    sourceSql(std::string(kItems) + c.sql);
    m_sim->setExtendedStringSize(c.extendedStrings);
    std::vector<std::string> arguments = c.args;
    for (std::string& argument : arguments) {
        if (argument == "{}")
            argument = m_database;
    }
    const ProcessRun run =
        runPiped(cli("convert", arguments), c.input.value_or(passwords()), *m_sim);
    EXPECT_EQ(run.exitCode, c.status) << run.err << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_FALSE(run.timedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliStatusTest,
    testing::Values(
        StatusCase{"EverythingCopied",
                   "",
                   false,
                   {"{}"},
                   {},
                   0,
                   "items: 3 rows copied",
                   "MySQL to ORACLE conversion completed successfully.\n"
                   "items \u2192 ITEMS: 3 row(s) read, 3 copied, 0 not copied; converted\n"},
        StatusCase{"RowRefusedAsTooLongALiteral",
                   kLongNote,
                   false,
                   {"{}", "notes"},
                   {},
                   1,
                   "error: Data Length is too long.\n",
                   "notes \u2192 NOTES: 3 row(s) read, 2 copied, 1 not copied; converted\n"},
        StatusCase{"RowRefusedAsTooLongForItsColumn",
                   kLongNote,
                   true,
                   {"{}", "notes"},
                   {},
                   1,
                   "error: Tabwright Oracle Access Error",
                   "2 copied, 1 not copied; converted"},
        StatusCase{"TableNotCreated",
                   "CREATE TABLE shapes (id INT PRIMARY KEY, area POLYGON);",
                   false,
                   {"{}", "shapes", "items"},
                   {},
                   1,
                   "ORA-02263",
                   // In the list's order, not the command line's.
                   "items \u2192 ITEMS: 3 row(s) read, 3 copied, 0 not copied; converted\n"
                   "shapes \u2192 SHAPES: 0 row(s) read, 0 copied, 0 not copied; creation "
                   "failed: ORA-02263"},
        StatusCase{"WrongMySqlPassword",
                   "",
                   false,
                   {"{}"},
                   "wrong\n" + std::string(kOraclePassword) + "\n",
                   2,
                   "error: There is an error to connect with MySQL. Please check your input "
                   "parameters or server configuration.\n",
                   ""},
        StatusCase{"WrongOraclePassword",
                   "",
                   false,
                   {"{}"},
                   std::string(TestMariaDb::kPassword) + "\nwrong\n",
                   2,
                   "error: There is an error to connect with ORACLE. Please check your input "
                   "parameters User Name/Password.\n",
                   ""},
        StatusCase{"UnknownOption",
                   "",
                   false,
                   {"{}", "--quickly"},
                   {},
                   2,
                   "tabwright-cli: unknown option '--quickly'",
                   ""},
        StatusCase{"MissingDatabase",
                   "",
                   false,
                   {"no_such_database"},
                   {},
                   2,
                   "error: no_such_database database could not be opened.\n",
                   ""},
        StatusCase{"MissingTable",
                   "",
                   false,
                   {"{}", "items", "no_such_table"},
                   {},
                   2,
                   "error: no_such_table table is not in the",
                   ""},
        StatusCase{"EmptyMySqlPassword",
                   "",
                   false,
                   {"{}"},
                   "\n\n",
                   2,
                   "information: Please enter MySQL Password.",
                   ""},
        StatusCase{"NoOraclePassword",
                   "",
                   false,
                   {"{}"},
                   std::string(TestMariaDb::kPassword) + "\n",
                   2,
                   "tabwright-cli: no Oracle password",
                   ""}));

// Passwords are typed at a terminal or come through a pipe, and go nowhere else: not into
// the process's command line or environment, not into anything it shows.
TEST_F(CliRunTest, PasswordsThroughATerminalOrAPipeOnly) {
    const std::string mysqlPassword = "My-Pw-4711-kept";
    const std::string oraclePassword = "Ora-Pw-0815-kept";
    TestMariaDb::exec("CREATE USER IF NOT EXISTS 'cli_keeper'@'%' IDENTIFIED BY '" + mysqlPassword +
                      "'; GRANT ALL PRIVILEGES ON *.* TO 'cli_keeper'@'%'");
    sourceSql("CREATE TABLE accounts (id INT PRIMARY KEY, owner VARCHAR(20));"
              "INSERT INTO accounts SELECT seq, CONCAT('owner ', seq) FROM seq_1_to_40");

    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "pipe");
        std::unique_ptr<OracleSimState> state =
            freshState(terminal ? "terminal.sqlite" : "pipe.sqlite");
        state->addAccount(kService, "KEEPER", oraclePassword, true);
        // Each statement takes a moment, so the process is looked at while it works.
        state->setStatementDelay(5ms);

        ProcessOptions options;
        options.args = {TABWRIGHT_CLI,   "convert",    "--mysql-server",   TestMariaDb::host(),
                        "--mysql-login", "cli_keeper", "--oracle-service", kService,
                        "--oracle-user", "keeper",     m_database};
        options.environment = environmentFor(*state);
        options.terminal = terminal;
        if (terminal)
            options.answers = {{"MySQL password: ", mysqlPassword},
                               {"Oracle password: ", oraclePassword}};
        else
            options.input = mysqlPassword + "\n" + oraclePassword + "\n";
        const ProcessRun run = RunProcess(options);

        EXPECT_EQ(run.exitCode, 0) << run.err << run.terminal;
        EXPECT_EQ(state->rows("SYSTEM", "ACCOUNTS").size(), 40u);
        EXPECT_NE(run.out.find("conversion completed successfully."), std::string::npos);
        EXPECT_NE(run.procTexts.find("tabwright-cli"), std::string::npos);
        for (const std::string& secret : {mysqlPassword, oraclePassword}) {
            EXPECT_EQ(run.procTexts.find(secret), std::string::npos)
                << "command line or environment";
            EXPECT_EQ(run.out.find(secret), std::string::npos) << "standard output";
            EXPECT_EQ(run.err.find(secret), std::string::npos) << "standard error";
            EXPECT_EQ(run.terminal.find(secret), std::string::npos) << "the terminal: echoed";
            for (const OracleSimState::Statement& statement : state->statements())
                EXPECT_EQ(statement.text.find(secret), std::string::npos);
        }
        if (terminal) {
            EXPECT_NE(run.terminal.find("MySQL password: "), std::string::npos);
            EXPECT_LT(run.terminal.find("MySQL password: "),
                      run.terminal.find("Oracle password: "));
            // The table's line updates in place and keeps its last state.
            EXPECT_NE(run.terminal.find("\r\x1b[Kaccounts: 40 rows copied"), std::string::npos)
                << run.terminal;
            EXPECT_FALSE(HasControlCharacters(run.out)) << run.out;
        } else {
            EXPECT_EQ(run.err.find("password: "), std::string::npos) << "a prompt on a pipe";
        }
    }
}

// Ctrl+C during a long table ends the run after the row in hand: the committed rows are
// whole, the summary counts them, and the status is 130.
TEST_F(CliRunTest, CtrlCKeepsEveryCommittedRowAndSummarises) {
    sourceSql("CREATE TABLE ledger (id INT PRIMARY KEY, memo VARCHAR(40), amount DECIMAL(10,2));"
              "INSERT INTO ledger SELECT seq, CONCAT('entry ', seq, ' of the ledger'), seq / 4 "
              "FROM seq_1_to_3000;"
              "CREATE TABLE postscript (id INT PRIMARY KEY);");
    m_sim->setStatementDelay(5ms);

    ProcessOptions options;
    options.args = cli("convert", {m_database});
    options.input = passwords();
    options.environment = environmentFor(*m_sim);
    bool sent = false;
    std::size_t committedWhenSent = 0;
    options.watch = [&](pid_t pid, const ProcessRun&) {
        if (sent || !m_sim->hasTable("SYSTEM", "LEDGER"))
            return;
        committedWhenSent = m_sim->rows("SYSTEM", "LEDGER").size();
        if (committedWhenSent >= 20) {
            kill(pid, SIGINT);
            sent = true;
        }
    };
    const ProcessRun run = RunProcess(options);
    ASSERT_TRUE(sent);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_NE(run.err.find("information: Ctrl+C: the run ends after the row in hand"),
              std::string::npos)
        << run.err;

    const std::vector<OracleSimState::Row> rows = m_sim->rows("SYSTEM", "LEDGER");
    EXPECT_GE(rows.size(), committedWhenSent);
    EXPECT_LT(rows.size(), 3000u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        char amount[32];
        std::snprintf(amount, sizeof amount, "%d.%02d", id / 4, id % 4 * 25);
        const OracleSimState::Row expected = {std::to_string(id),
                                              "entry " + std::to_string(id) + " of the ledger",
                                              std::string(amount)};
        ASSERT_EQ(rows[i], expected) << "row " << id;
    }
    // The summary counts what was copied and leaves the table after it untouched.
    static const std::regex ledgerLine("ledger \u2192 LEDGER: ([0-9]+) row\\(s\\) read, ([0-9]+) "
                                       "copied, ([0-9]+) not copied; copy cut short: the run was "
                                       "interrupted\n");
    std::smatch ledger;
    ASSERT_TRUE(std::regex_search(run.out, ledger, ledgerLine)) << run.out;
    EXPECT_EQ(std::stoul(ledger[2]), rows.size());
    EXPECT_EQ(std::stoul(ledger[1]), std::stoul(ledger[2]) + std::stoul(ledger[3]));
    EXPECT_NE(run.out.find("postscript \u2192 POSTSCRIPT: not converted, the run was stopped\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.rfind("MySQL to ORACLE conversion stopped with errors: ", 0), 0u) << run.out;
    EXPECT_FALSE(m_sim->hasTable("SYSTEM", "POSTSCRIPT"));
}

// A MySQL connection killed in the middle of a table is made again as the window's run makes
// it, the wait is told on standard error, and every row arrives once.
TEST_F(CliRunTest, LostMySqlConnectionIsMadeAgainAndTold) {
    TestMariaDb::exec("CREATE USER IF NOT EXISTS 'cli_kill'@'%' IDENTIFIED BY 'kill-secret';"
                      "GRANT ALL PRIVILEGES ON *.* TO 'cli_kill'@'%'");
    sourceSql("CREATE TABLE ledger (id INT PRIMARY KEY); "
              "INSERT INTO ledger SELECT seq FROM seq_1_to_40");
    m_sim->setStatementDelay(5ms);

    ProcessOptions options;
    options.args = cli("convert", {m_database}, "cli_kill");
    options.input = passwords("kill-secret");
    options.environment = environmentFor(*m_sim);
    bool killed = false;
    options.watch = [&](pid_t, const ProcessRun&) {
        if (killed || !m_sim->hasTable("SYSTEM", "LEDGER") ||
            m_sim->rows("SYSTEM", "LEDGER").size() < 10)
            return;
        for (const TestMariaDb::Row& row : TestMariaDb::query(
                 "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'cli_kill'"))
            TestMariaDb::exec("KILL CONNECTION " + row.at(0).value());
        killed = true;
    };
    const ProcessRun run = RunProcess(options);
    ASSERT_TRUE(killed);
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.err.find("information: MySQL connection lost: reconnecting (1 of 4)...\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ProgressLines(run.err), (std::vector<std::pair<std::string, long>>{{"ledger", 40}}));
    std::vector<std::string> ids;
    for (const OracleSimState::Row& row : m_sim->rows("SYSTEM", "LEDGER"))
        ids.push_back(row.at(0).value_or("NULL"));
    std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    std::vector<std::string> expected;
    for (int id = 1; id <= 40; ++id)
        expected.push_back(std::to_string(id));
    EXPECT_EQ(ids, expected);
}

// The MySQL connection is lost for good in the middle of the first table (the login is gone,
// so every attempt to connect again is refused): one error names the server, the later
// tables are listed as not taken up, no table is blamed, and the exit status says the run
// had errors.
TEST_F(CliRunTest, MySqlLostForGoodEndsWithOneMessageAndStatusOne) {
    TestMariaDb::exec("CREATE USER IF NOT EXISTS 'cli_gone'@'%' IDENTIFIED BY 'gone-secret';"
                      "GRANT ALL PRIVILEGES ON *.* TO 'cli_gone'@'%'");
    sourceSql("CREATE TABLE ledger (id INT PRIMARY KEY); "
              "INSERT INTO ledger SELECT seq FROM seq_1_to_400;"
              "CREATE TABLE postscript (id INT); INSERT INTO postscript VALUES (1)");
    m_sim->setStatementDelay(5ms);

    ProcessOptions options;
    options.args = cli("convert", {m_database, "ledger", "postscript"}, "cli_gone");
    options.input = passwords("gone-secret");
    options.environment = environmentFor(*m_sim);
    bool gone = false;
    options.watch = [&](pid_t, const ProcessRun&) {
        if (gone || !m_sim->hasTable("SYSTEM", "LEDGER") ||
            m_sim->rows("SYSTEM", "LEDGER").size() < 10)
            return;
        TestMariaDb::exec("DROP USER 'cli_gone'@'%'");
        for (const TestMariaDb::Row& row : TestMariaDb::query(
                 "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'cli_gone'"))
            TestMariaDb::exec("KILL CONNECTION " + row.at(0).value());
        gone = true;
    };
    const ProcessRun run = RunProcess(options);
    ASSERT_TRUE(gone);
    EXPECT_EQ(run.exitCode, 1) << run.err << run.out;
    EXPECT_NE(run.err.find("information: MySQL connection lost: reconnecting (4 of 4)...\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("error: The connection to MySQL server " + TestMariaDb::host() + ":"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("1 Table(s) were not taken up."), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("not in expected format"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("postscript \u2192 POSTSCRIPT: not taken up: MySQL connection lost"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(m_sim->hasTable("SYSTEM", "POSTSCRIPT"));
}

// A second Ctrl+C does not wait for the row in hand.
TEST_F(CliRunTest, SecondCtrlCEndsAtOnce) {
    sourceSql(
        "CREATE TABLE slow (id INT PRIMARY KEY); INSERT INTO slow SELECT seq FROM seq_1_to_50");
    // Every statement takes three seconds: the row in hand would keep the run for six.
    m_sim->setStatementDelay(3000ms);

    ProcessOptions options;
    options.args = cli("convert", {m_database});
    options.input = passwords();
    options.environment = environmentFor(*m_sim);
    int sent = 0;
    std::chrono::steady_clock::time_point firstSent;
    options.watch = [&](pid_t pid, const ProcessRun& sofar) {
        // The run is under way once Oracle has been sent its first statement; the record
        // shows a statement once it has run, so the second is waiting now.
        if (sent == 0 && !m_sim->statements().empty()) {
            kill(pid, SIGINT);
            firstSent = std::chrono::steady_clock::now();
            sent = 1;
        } else if (sent == 1 && sofar.err.find("Ctrl+C again") != std::string::npos) {
            kill(pid, SIGINT);
            sent = 2;
        }
    };
    const ProcessRun run = RunProcess(options);
    const auto took = std::chrono::steady_clock::now() - firstSent;
    ASSERT_EQ(sent, 2) << run.err;
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_LT(took, 2500ms);
    EXPECT_EQ(run.out, "") << "no summary after the second Ctrl+C";
}

} // namespace
