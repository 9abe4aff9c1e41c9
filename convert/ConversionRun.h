#pragma once

#include <cstdint>
#include <string>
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
};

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
    // Checked tables a Stop left untouched.
    std::vector<std::string> notTakenUp;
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
