// What the command line prints: safe texts, message lines, the caption's row count, progress
// lines, the summary and the exit status.

#include "cli/ConsoleText.h"
#include "convert/ConversionRun.h"
#include "target/TargetConnection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableTest, ControlCharactersBecomeVisibleEscapes) {
    struct Case {
        std::string text;
        std::string printed;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Gärtnerei Blümchen 😀 東京 →", "Gärtnerei Blümchen 😀 東京 →"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"}, // a terminal's clear-screen
        {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7F"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\u009B2J"},                 // C1 control, as UTF-8
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"}, // the first character after C1 stays
        {"bad\xff\xc3", "bad\\xFF\\xC3"}, // not UTF-8
        {"\xc0\x80", "\\xC0\\x80"},       // an overlong NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(Printable(c.text), c.printed) << c.text;
}

TEST(MessageTest, KindsAsTheWindowsIcons) {
    EXPECT_STREQ(MessageKind(MessageIcon::Information), "information");
    EXPECT_STREQ(MessageKind(MessageIcon::Exclamation), "warning");
    // Oracle's and the connection's errors are shown without an icon.
    EXPECT_STREQ(MessageKind(MessageIcon::None), "error");
    EXPECT_STREQ(MessageKind(MessageIcon::Question), "question");
}

TEST(MessageTest, OracleErrorTextBecomesIndentedLinesWithoutLineEnds) {
    TargetError error;
    error.code = kStatementFailedCode;
    error.source = "Tabwright Oracle Access";
    error.description = "ORA-00942: table or view does not exist";
    error.systemMessage = "IDispatch error #3092";
    const std::string lines = MessageLines("error", TargetConnection::ErrorText(error));
    EXPECT_EQ(lines, "error: Tabwright Oracle Access Error: -2147217900\n"
                     "  ORA-00942: table or view does not exist\n"
                     "  IDispatch error #3092\n");
    EXPECT_EQ(MessageLines("warning", "one line"), "warning: one line\n");
    EXPECT_EQ(MessageLines("error", "\x1b]0;title\x07"), "error: \\x1B]0;title\\x07\n");
}

TEST(RowsInCaptionTest, ReadsTheCountFromTheEnd) {
    struct Case {
        std::string caption;
        std::optional<std::int64_t> rows;
    };
    const Case cases[] = {
        {"Converting Table: [CUSTOMERS] 0 rows converted...", 0},
        {"Converting Table: [ORDER ITEMS] 1499 rows converted...", 1499},
        // A name may hold the caption's own punctuation.
        {"Converting Table: [A] 7 B] 12 rows converted...", 12},
        {"Converting Table: [] 3 rows converted...", 3},
        {"Vorlane Database Converter - MySQL to ORACLE", std::nullopt},
        {"Converting Table: [X] rows converted...", std::nullopt},
        {"Converting Table: [X]12 rows converted...", std::nullopt},
        {"Converting Table: [X] 99999999999999999999 rows converted...", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsInCaption(c.caption), c.rows) << c.caption;
}

TEST(ProgressLineTest, CountsRateAndCutsLongNamesAtCharacterBoundaries) {
    EXPECT_EQ(ProgressLine("orders", 1000, 4.0), "orders: 1000 rows copied, 250 rows/s");
    EXPECT_EQ(ProgressLine("orders", 0, 0.0), "orders: 0 rows copied, 0 rows/s");
    const std::string name = "Übersicht der Lieferanten und Kunden";
    const std::string cut = ProgressLine(name, 12, 1.0, 39);
    EXPECT_EQ(cut, "Übersicht...: 12 rows copied, 12 rows/s");
    EXPECT_EQ(ProgressLine("a\x1b"
                           "b",
                           1, 1.0),
              "a\\x1Bb: 1 rows copied, 1 rows/s");
}

TEST(RunSummaryTest, CompletionTextThenOneLinePerTable) {
    const std::string details = "orders \u2192 ORDERS: 2 row(s) read, 2 copied, 0 not copied; "
                                "converted\n"
                                "x\x1b \u2192 X\x1b: 0 row(s) read, 0 copied, 0 not copied; "
                                "converted\n";
    EXPECT_EQ(RunSummary("MySQL to ORACLE conversion completed successfully.", details),
              "MySQL to ORACLE conversion completed successfully.\n"
              "orders \u2192 ORDERS: 2 row(s) read, 2 copied, 0 not copied; converted\n"
              "x\\x1B \u2192 X\\x1B: 0 row(s) read, 0 copied, 0 not copied; converted\n");
}

TEST(RunExitStatusTest, EveryTableAndRowOrNot) {
    struct Case {
        const char* name;
        bool started;
        int failed;
        std::int64_t rowsNotCopied;
        bool stoppedEarly;
        bool interrupted;
        int status;
    };
    const Case cases[] = {
        {"everything arrived", true, 0, 0, false, false, 0},
        {"a row not copied", true, 0, 1, false, false, 1},
        {"a table failed", true, 1, 0, false, false, 1},
        {"stopped early", true, 0, 0, true, false, 1},
        {"no table to convert", false, 0, 0, false, false, 1},
        {"interrupted", true, 0, 5, true, true, 130},
        {"interrupted after the last row", true, 0, 0, false, true, 130},
    };
    for (const Case& c : cases) {
        ConversionRun run;
        run.started = c.started;
        run.tablesFailed = c.failed;
        run.stoppedEarly = c.stoppedEarly;
        TableOutcome& outcome = run.tableOutcomes.emplace_back();
        outcome.rowsNotCopied = c.rowsNotCopied;
        EXPECT_EQ(RunExitStatus(run, c.interrupted), c.status) << c.name;
    }
}

TEST(ConnectTextTest, OracleErrorsGetTheWindowsTexts) {
    TargetError error;
    error.code = kLogonFailedCode;
    error.description = "ORA-01017: invalid username/password; logon denied";
    error.oracleErrorNumber = 1017;
    EXPECT_EQ(OracleConnectFailedText(error), "There is an error to connect with ORACLE. Please "
                                              "check your input parameters User Name/Password.");
    error.description = "ORA-12154: TNS:could not resolve the connect identifier specified";
    error.oracleErrorNumber = 12154;
    EXPECT_EQ(OracleConnectFailedText(error), "Invalid ORACLE Service Name.");
    error.code = kNoClientCode;
    error.description = "Looked for libclntsh.so in /opt/none.";
    error.oracleErrorNumber = 0;
    EXPECT_EQ(OracleConnectFailedText(error),
              "Either ORACLE Database could not be initialized or System Shutdown is in "
              "Progress.\n\nLooked for libclntsh.so in /opt/none.");
}

} // namespace
