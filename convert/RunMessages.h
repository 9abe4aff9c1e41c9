#pragma once

#include "convert/ConversionRun.h"
#include "convert/ConversionWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// "<tablesStarted> of <tablesCheckedText> Table(s) are converted."
std::string ProgressText(int tablesStarted, const std::string& tablesCheckedText);

// The texts the row copy shows about one table.
std::string SourceReadFailedText(const std::string& table);
// The first row of a table that Oracle refused as too long a literal.
inline constexpr const char* kDataTooLongText = "Data Length is too long.";
// After the table: how many more rows Oracle refused with the error of firstLine.
std::string MoreRowsRefusedText(const std::string& table, std::int64_t more,
                                const std::string& firstLine);
// The question before a table without a usable key is read whole into more memory than the
// machine has available.
std::string WholeReadQuestion(const std::string& table, std::uint64_t estimatedRows,
                              std::uint64_t bytesNeeded, std::uint64_t bytesAvailable);
// Why such a table was left out, for the completion details.
std::string WholeReadRefusedReason(std::uint64_t bytesNeeded, std::uint64_t bytesAvailable);
// After the table: how many rows held values that no literal can carry.
std::string RowsLeftOutText(const std::string& table, std::int64_t rows);

// What the run's end reports: success only when every checked table was converted and no
// Stop cut the run short.
struct CompletionMessage {
    std::string text;
    MessageIcon icon = MessageIcon::Information;
};
CompletionMessage MakeCompletionMessage(int tablesChecked, int tablesConverted, int tablesFailed,
                                        std::int64_t rowsNotCopied, bool stoppedEarly);

// One line per checked table: MySQL name, Oracle name, rows read, copied and not copied, and
// what became of it, then one indented line per column whose Oracle name was numbered. Tables
// the run never took up (after Stop) are listed as such.
std::string CompletionDetails(const std::vector<TableOutcome>& outcomes,
                              const std::vector<ConversionRun::NotTakenUp>& notTakenUp);

// The one message of a run whose MySQL connection could not be made again.
std::string SourceLostText(const std::string& server, const std::string& lastError,
                           std::size_t tablesNotTakenUp);
// The title while the connection is made again.
std::string ReconnectingTitle(int attempt, int attempts);
