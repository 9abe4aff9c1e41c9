#pragma once

#include "convert/ConversionWindow.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The stages of converting one checked table, and the run over the whole table list. All of
// them run on the conversion worker and reach the window only through ConversionWindow.

std::string BuildColumnList(ConversionWindow& window, const std::string& tableName);
// Whether the table in hand may take its Oracle name: refused, with a message box, when Oracle
// cannot hold the name or when an earlier table of this run took it (claimedBy maps each
// Oracle name of the run to the MySQL table that took it). Nothing is sent to Oracle.
bool ClaimTargetName(ConversionWindow& window, const std::string& sourceName,
                     std::map<std::string, std::string>& claimedBy);
std::string BuildKeyClause(const std::string& tableName);
void CreateTargetTable(ConversionWindow& window, const std::string& sourceName,
                       const std::string& columnList, const std::string& keyClause);
void CopyTableRows(ConversionWindow& window, const std::string& targetName);

void RunConversion(ConversionWindow& window);
// The worker thread's entry point.
int ConversionThreadProc(ConversionWindow* window);

// Starts the worker of a Convert on ConversionThreadProc. Refuses (false) while the worker
// of an earlier run is still running; a finished one is joined first.
bool StartConversionWorker(ConversionWindow& window);

// "<tablesStarted> of <tablesCheckedText> Table(s) are converted."
std::string ProgressText(int tablesStarted);

// What the run's end reports: success only when every checked table was converted and no
// Stop cut the run short.
struct CompletionMessage {
    std::string text;
    MessageIcon icon = MessageIcon::Information;
};
// One line per checked table: MySQL name, Oracle name, rows read, copied and not copied, and
// what became of it. Tables the run never took up (after Stop) are listed as such.
struct TableOutcome;
std::string CompletionDetails(const std::vector<TableOutcome>& outcomes,
                              const std::vector<std::string>& notTakenUp);

CompletionMessage MakeCompletionMessage(int tablesChecked, int tablesConverted, int tablesFailed,
                                        std::int64_t rowsNotCopied, bool stoppedEarly);
