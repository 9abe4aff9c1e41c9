// The command line's window: what a run's calls print on standard error, on a terminal and
// on a pipe, with a clock the test moves.

#include "cli/ConsoleRunWindow.h"
#include "convert/RunMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ConsoleRunWindowTest : public testing::Test {
protected:
    std::unique_ptr<ConsoleRunWindow> makeWindow(bool terminal, bool readWholeTables = false) {
        ConsoleRunWindow::Settings settings;
        settings.terminal = terminal;
        settings.width = terminal ? 60 : 0;
        settings.readWholeTables = readWholeTables;
        settings.now = [this] { return m_now; };
        return std::make_unique<ConsoleRunWindow>(m_err, settings);
    }

    static std::string caption(const std::string& table, int rows) {
        return "Converting Table: [" + table + "] " + std::to_string(rows) + " rows converted...";
    }

    // The engine's calls for a run of two tables: the first copies 300 rows in 3 s with a
    // refused row on the way, the second fails before its rows.
    void runTwoTables(ConsoleRunWindow& window) {
        window.BeginRunControls(2);
        window.TableTakenUp("orders");
        for (int row = 1; row <= 300; ++row) {
            m_now += 10ms;
            window.SetTitle(caption("ORDERS", row));
            if (row == 150)
                window.ShowMessage("Data Length is too long.", MessageIcon::None);
        }
        window.SetProgressText("1 of 2 Table(s) are converted.");
        window.TableTakenUp("shapes\x1b[31m");
        m_now += 1s;
        window.ShowMessage("\nTabwright Oracle Access Error: -2147217900\r\nORA-02263: need to "
                           "specify the datatype for this column\r\nIDispatch error #3092\r\n",
                           MessageIcon::None);
        window.EndRunControls();
        window.ShowCompletionMessage("MySQL to ORACLE conversion completed with errors: ...",
                                     MessageIcon::Exclamation, "details\n");
    }

    std::ostringstream m_err;
    ConsoleRunWindow::Clock::time_point m_now{};
};

TEST_F(ConsoleRunWindowTest, PipeGetsOnePlainLinePerTableAndTheMessages) {
    auto window = makeWindow(false);
    runTwoTables(*window);
    EXPECT_EQ(m_err.str(), "error: Data Length is too long.\n"
                           "orders: 300 rows copied, 100 rows/s\n"
                           "error: Tabwright Oracle Access Error: -2147217900\n"
                           "  ORA-02263: need to specify the datatype for this column\n"
                           "  IDispatch error #3092\n"
                           "shapes\\x1B[31m: 0 rows copied, 0 rows/s\n");
    // The completion message is kept for standard output, not printed here.
    EXPECT_TRUE(window->HasCompletion());
    EXPECT_EQ(window->CompletionDetails(), "details\n");
}

TEST_F(ConsoleRunWindowTest, TerminalLineUpdatesInPlaceAtMostTenTimesASecond) {
    auto window = makeWindow(true);
    runTwoTables(*window);
    const std::string text = m_err.str();
    const std::string erase = "\r\x1b[K";
    // 300 captions over 3 s: the line is drawn when the table starts, then about every
    // 100 ms, not once per row.
    std::vector<std::string> draws;
    for (std::size_t at = text.find(erase); at != std::string::npos;
         at = text.find(erase, at + 1)) {
        const std::size_t end = text.find_first_of("\r\n", at + erase.size());
        draws.push_back(text.substr(at + erase.size(), end - at - erase.size()));
    }
    const auto ordersDraws = std::count_if(draws.begin(), draws.end(), [](const std::string& d) {
        return d.rfind("orders: ", 0) == 0;
    });
    EXPECT_GE(ordersDraws, 25);
    EXPECT_LE(ordersDraws, 40);
    EXPECT_NE(text.find(erase + "orders: 0 rows copied, 0 rows/s"), std::string::npos);
    // A message takes the line's place and the line comes back below it.
    EXPECT_NE(text.find(erase + "error: Data Length is too long.\n" + erase + "orders: 150 rows"),
              std::string::npos)
        << text;
    // The table's last state stays, ended by a line end.
    EXPECT_NE(text.find(erase + "orders: 300 rows copied, 100 rows/s\n"), std::string::npos);
    EXPECT_NE(text.find(erase + "shapes\\x1B[31m: 0 rows copied, 0 rows/s\n"), std::string::npos);
    // Nothing but the line's own escape steers the terminal.
    std::string rest = text;
    for (std::size_t at = rest.find(erase); at != std::string::npos; at = rest.find(erase))
        rest.erase(at, erase.size());
    EXPECT_EQ(rest.find_first_of(std::string("\x1b\r\t", 3)), std::string::npos);
}

TEST_F(ConsoleRunWindowTest, TerminalLineFitsTheWidth) {
    auto window = makeWindow(true);
    window->TableTakenUp(std::string(200, 'n'));
    window->EndRunControls();
    const std::string text = m_err.str();
    const std::size_t last = text.rfind("\r\x1b[K");
    const std::string line = text.substr(last + 4, text.size() - last - 5);
    EXPECT_LT(line.size(), 60u) << line;
    EXPECT_NE(line.find("...: 0 rows copied"), std::string::npos) << line;
}

TEST_F(ConsoleRunWindowTest, QuestionIsAnsweredByTheOptionOrTheDefaultButton) {
    struct Case {
        bool option;
        bool defaultAnswer;
        bool answer;
        std::string printed;
    };
    const Case cases[] = {
        {false, false, false,
         "question: Read it whole?\n  answer: No (the window's default; --read-whole-tables "
         "answers Yes)\n"},
        {true, false, true, "question: Read it whole?\n  answer: Yes (--read-whole-tables)\n"},
        {false, true, true,
         "question: Read it whole?\n  answer: Yes (the window's default; --read-whole-tables "
         "answers Yes)\n"},
    };
    for (const Case& c : cases) {
        m_err.str("");
        auto window = makeWindow(false, c.option);
        EXPECT_EQ(window->AskYesNo("Read it whole?", c.defaultAnswer), c.answer);
        EXPECT_EQ(m_err.str(), c.printed);
    }
}

// The run's other title, a lost MySQL connection being made again, is told once per
// attempt, and on a terminal the table's line comes back below it.
TEST_F(ConsoleRunWindowTest, ReconnectTitleGetsALineOfItsOwn) {
    for (const bool terminal : {false, true}) {
        m_err.str("");
        auto window = makeWindow(terminal);
        window->TableTakenUp("orders");
        window->SetTitle(caption("ORDERS", 5));
        window->SetTitle(ReconnectingTitle(1, 4));
        window->SetTitle(ReconnectingTitle(1, 4));
        window->SetTitle(ReconnectingTitle(2, 4));
        m_now += 1s;
        window->SetTitle(caption("ORDERS", 6));
        window->EndRunControls();
        std::string text = m_err.str();
        if (terminal) {
            EXPECT_NE(text.find("\r\x1b[Kinformation: " + ReconnectingTitle(2, 4) +
                                "\n\r\x1b[Korders: 5 rows"),
                      std::string::npos)
                << text;
            continue;
        }
        EXPECT_EQ(text, "information: MySQL connection lost: reconnecting (1 of 4)...\n"
                        "information: MySQL connection lost: reconnecting (2 of 4)...\n"
                        "orders: 6 rows copied, 6 rows/s\n");
    }
}

TEST_F(ConsoleRunWindowTest, WarningBeforeAnyTableAndRunBeginsHook) {
    auto window = makeWindow(false);
    int begun = 0;
    window->onRunBegins = [&begun] { ++begun; };
    window->ShowMessage("Please select at least one table to continue the conversion.",
                        MessageIcon::Exclamation);
    window->BeginRunControls(1);
    window->EndRunControls();
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(m_err.str(), "warning: Please select at least one table to continue the "
                           "conversion.\n");
    EXPECT_FALSE(window->HasCompletion());
}

} // namespace
