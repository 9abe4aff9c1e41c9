#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What became of one table that a run took up, for the completion message's details.
struct TableOutcome {
    enum class Result {
        Converted,      // created and every row read
        Refused,        // nothing sent to Oracle for it
        CreationFailed, // Oracle did not create it
        CopyCutShort,   // created, but its rows could not all be read or sent
    };
    std::string mysqlName;
    std::string oracleName;
    std::int64_t rowsRead = 0;
    std::int64_t rowsCopied = 0;
    std::int64_t rowsNotCopied = 0;
    Result result = Result::Converted;
    std::string reason; // why it was refused, failed or cut short
    // Columns of the created table whose Oracle name had to be numbered: MySQL name, Oracle
    // name.
    std::vector<std::pair<std::string, std::string>> renamedColumns;
};

// How the caller of a run tells it to end early. Both are read by the worker and written by
// any thread.
struct RunSignals {
    // Before the next table: the table in hand is finished first.
    std::atomic<bool> stop{false};
    // After the row in hand: every committed row stays, the rest of the table and the later
    // tables are left.
    std::atomic<bool> interrupt{false};
};

// A MySQL connection that was lost and could not be made again: the run cannot go on with
// any table.
struct SourceConnectionLost {};

// The record of one run, kept by the worker while it works and handed to its caller at the
// end.
struct ConversionRun {
    int tablesChecked = 0;
    std::string tablesCheckedText;
    int tablesStarted = 0;
    std::string currentTable;

    // What the completion message reports.
    int tablesConverted = 0; // row copy finished
    int tablesFailed = 0;    // started but not converted
    bool stoppedEarly = false;
    // One entry per table taken up, in list order.
    std::vector<TableOutcome> tableOutcomes;
    // Checked tables the run never took up: after a Stop, or when the MySQL connection was
    // lost for good.
    struct NotTakenUp {
        std::string name;
        bool connectionLost = false;
    };
    std::vector<NotTakenUp> notTakenUp;
    // Whether the run got past its start: false after the empty-selection warning or without
    // a usable database.
    bool started = false;

    std::int64_t RowsNotCopied() const {
        std::int64_t rows = 0;
        for (const TableOutcome& outcome : tableOutcomes)
            rows += outcome.rowsNotCopied;
        return rows;
    }
};

// The table list of the selection page holds at least this many names' worth of slots; longer
// lists keep every name.
inline constexpr std::size_t kTableNameSlots = 1700;
