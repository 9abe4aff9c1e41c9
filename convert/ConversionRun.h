#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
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

// State shared by the window thread and the conversion worker for the life of the process.
struct ConversionRun {
    ConversionRun() = default;
    // A finished worker is joined; a running one cannot be waited for at process end (it may
    // be waiting on the window thread), so it is let go.
    ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    std::atomic<int> stopRequested{0}; // written by the window thread, read by the worker
    int tablesChecked = 0;
    std::string tablesCheckedText;
    int tablesStarted = 0;
    std::string currentTable;
    int sourceTableRejected = 0;
    int quoteTargetName = 0;

    // The worker of the latest Convert; workerRunning tells a running worker from one that
    // has finished, so that exit never touches a finished one.
    std::thread workerThread;
    std::atomic<bool> workerRunning{false};

    // What the completion message reports about the run in hand.
    int tablesConverted = 0; // row copy finished
    int tablesFailed = 0;    // started but not converted
    bool stoppedEarly = false;
    // One entry per table taken up, in list order; the last one is the table in hand.
    std::vector<TableOutcome> tableOutcomes;
    // The entry of the table in hand (a stage called on its own gets a fresh one).
    TableOutcome& currentOutcome() {
        if (tableOutcomes.empty())
            tableOutcomes.emplace_back();
        return tableOutcomes.back();
    }
};

ConversionRun& TheConversionRun();

// Slot i holds the name of item i of the table list. Never shorter than 1700 slots once
// filled; it grows with longer lists so that no name is dropped.
std::vector<std::string>& TableNames();
inline constexpr std::size_t kTableNameSlots = 1700;

// Only its length is used: the number of items whose check marks the run clears at its end.
std::vector<std::string>& CheckedTables();
