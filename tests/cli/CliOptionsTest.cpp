// The command line as tabwright-cli reads it.

#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    CliCommand command;
    std::string database;
    std::vector<std::string> tables;
    std::string error; // a part of the error, empty when the line is usable
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsCommandArgumentsAndFaults) {
    const ParseCase& c = GetParam();
    const CliParse parse = ParseCommandLine(c.args);
    if (c.error.empty()) {
        EXPECT_EQ(parse.error, "");
    } else {
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
        return;
    }
    EXPECT_EQ(parse.options.command, c.command);
    EXPECT_EQ(parse.options.database, c.database);
    EXPECT_EQ(parse.options.tables, c.tables);
}

const std::vector<std::string> kConnection = {"--mysql-server", "db1", "--mysql-login", "me"};

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    testing::Values(
        ParseCase{"Databases", With({"databases"}, kConnection), CliCommand::Databases, "", {}, ""},
        ParseCase{"TablesOptionsFirst",
                  With(kConnection, {"tables", "shop"}),
                  CliCommand::Tables,
                  "shop",
                  {},
                  ""},
        ParseCase{"ConvertEveryTable",
                  With({"convert", "shop"}, kConnection),
                  CliCommand::Convert,
                  "shop",
                  {},
                  ""},
        // Table names are taken as they are, blanks and leading dashes after "--" included.
        ParseCase{"ConvertNamedTables",
                  {"convert", "--oracle-user=system", "shop", "order items", "--", "-odd",
                   "--mysql-server"},
                  CliCommand::Convert,
                  "shop",
                  {"order items", "-odd", "--mysql-server"},
                  ""},
        ParseCase{"ValueAfterEquals",
                  {"tables", "--mysql-login=a=b", "x"},
                  CliCommand::Tables,
                  "x",
                  {},
                  ""},
        ParseCase{"NoCommand", kConnection, CliCommand::None, "", {}, "no command"},
        ParseCase{
            "UnknownCommand", {"copy", "shop"}, CliCommand::None, "", {}, "unknown command 'copy'"},
        ParseCase{"UnknownOption",
                  {"convert", "shop", "--fast"},
                  CliCommand::None,
                  "",
                  {},
                  "unknown option '--fast'"},
        ParseCase{"UnknownShortOption",
                  {"databases", "-x"},
                  CliCommand::None,
                  "",
                  {},
                  "unknown option '-x'"},
        // A password option is no option at all: passwords are never given on the line.
        ParseCase{"NoPasswordOption",
                  {"databases", "--mysql-password=secret"},
                  CliCommand::None,
                  "",
                  {},
                  "unknown option '--mysql-password'"},
        ParseCase{"OptionWithoutValue",
                  {"databases", "--mysql-server"},
                  CliCommand::None,
                  "",
                  {},
                  "--mysql-server needs a value"},
        ParseCase{"TablesWithoutDatabase",
                  {"tables"},
                  CliCommand::None,
                  "",
                  {},
                  "tables needs a DATABASE"},
        ParseCase{"TablesTwoDatabases",
                  {"tables", "a", "b"},
                  CliCommand::None,
                  "",
                  {},
                  "'b' was given too"},
        ParseCase{"DatabasesWithArgument",
                  {"databases", "shop"},
                  CliCommand::None,
                  "",
                  {},
                  "databases takes no arguments"},
        ParseCase{"ConvertWithoutDatabase",
                  {"convert"},
                  CliCommand::None,
                  "",
                  {},
                  "convert needs a DATABASE"},
        ParseCase{"OracleOptionOutsideConvert",
                  {"tables", "--oracle-service", "s", "shop"},
                  CliCommand::None,
                  "",
                  {},
                  "--oracle-service is an option of convert"},
        ParseCase{"QuestionOptionOutsideConvert",
                  {"databases", "--read-whole-tables"},
                  CliCommand::None,
                  "",
                  {},
                  "--read-whole-tables is an option of convert"}));

TEST(ParseTest, HelpAndVersionWinOverOtherFaults) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"-h"},
                                               {"convert", "--help"},
                                               {"convert", "--fast", "-h"},
                                               {"tables", "--help"}}) {
        const CliParse parse = ParseCommandLine(args);
        EXPECT_EQ(parse.error, "") << args.back();
        EXPECT_TRUE(parse.options.help) << args.back();
    }
    EXPECT_EQ(ParseCommandLine({"convert", "-h"}).options.command, CliCommand::Convert);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
    EXPECT_TRUE(ParseCommandLine({"-v"}).options.version);
    EXPECT_EQ(VersionText(), std::string("tabwright-cli (Tabwright) ") + TABWRIGHT_VERSION + "\n");
}

TEST(ParseTest, ReadWholeTablesIsOffUnlessGiven) {
    EXPECT_FALSE(ParseCommandLine({"convert", "shop"}).options.readWholeTables);
    EXPECT_TRUE(
        ParseCommandLine({"convert", "--read-whole-tables", "shop"}).options.readWholeTables);
}

// The fields are asked for as the window asks: MySQL's first, Oracle's only where a command
// reaches Oracle, an empty value as a missing one.
TEST(MissingConnectionFieldTest, FirstMissingFieldInTheWindowsOrder) {
    CliOptions options;
    options.command = CliCommand::Convert;
    EXPECT_EQ(MissingConnectionField(options), "Please enter MySQL Server Name. (--mysql-server)");
    options.mysqlServer = "db1";
    options.oracleUser = "system";
    EXPECT_EQ(MissingConnectionField(options), "Please enter MySQL Login Name. (--mysql-login)");
    options.mysqlLogin = "me";
    EXPECT_EQ(MissingConnectionField(options),
              "Please enter ORACLE Service Name. (--oracle-service)");
    options.oracleService = "";
    EXPECT_EQ(MissingConnectionField(options),
              "Please enter ORACLE Service Name. (--oracle-service)");
    options.oracleService = "svc";
    EXPECT_EQ(MissingConnectionField(options), std::nullopt);
    options.oracleUser.reset();
    EXPECT_EQ(MissingConnectionField(options), "Please enter ORACLE User Name. (--oracle-user)");
    options.command = CliCommand::Databases;
    EXPECT_EQ(MissingConnectionField(options), std::nullopt);
}

TEST(HelpTextTest, EachCommandNamesItsOwnOptionsOnly) {
    struct Expected {
        CliCommand command;
        std::vector<std::string> listed;
        std::vector<std::string> notListed;
    };
    const Expected cases[] = {
        {CliCommand::None,
         {"Usage: tabwright-cli COMMAND", "databases", "tables DATABASE",
          "convert DATABASE [TABLE...]", "--mysql-server", "--mysql-login", "--oracle-service",
          "--oracle-user", "--help", "--version", "130"},
         {}},
        {CliCommand::Databases,
         {"Usage: tabwright-cli databases", "--mysql-server", "--mysql-login", "--help"},
         {"--oracle-service", "--oracle-user", "--read-whole-tables"}},
        {CliCommand::Tables,
         {"Usage: tabwright-cli tables", "DATABASE", "--mysql-server", "--mysql-login"},
         {"--oracle-service", "--oracle-user", "--read-whole-tables"}},
        {CliCommand::Convert,
         {"Usage: tabwright-cli convert", "--mysql-server", "--mysql-login", "--oracle-service",
          "--oracle-user", "--read-whole-tables", "Ctrl+C", "130"},
         {}},
    };
    for (const Expected& expected : cases) {
        const std::string help = HelpText(expected.command);
        for (const std::string& text : expected.listed)
            EXPECT_NE(help.find(text), std::string::npos) << text << " in\n" << help;
        for (const std::string& text : expected.notListed)
            EXPECT_EQ(help.find(text), std::string::npos) << text << " in\n" << help;
        // Help fits a terminal of 80 columns.
        std::size_t start = 0;
        while (start < help.size()) {
            const std::size_t end = help.find('\n', start);
            EXPECT_LE((end == std::string::npos ? help.size() : end) - start, 80u)
                << help.substr(start, end - start);
            start = end == std::string::npos ? help.size() : end + 1;
        }
    }
}

} // namespace
