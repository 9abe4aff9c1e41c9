#pragma once

#include "convert/ConversionRun.h"
#include "convert/ConversionWindow.h"
#include "target/TargetError.h"

#include <map>
#include <optional>
#include <string>

class TargetConnection;

// The Oracle table a creation made, as the row copy is to name it.
struct TargetTable {
    std::string name; // the Oracle name, without quotes
    // Oracle took the name only between double quotes, so every row names it so.
    bool quoted = false;
};

// Whether the table in hand may take its Oracle name: refused, with a message box, when Oracle
// cannot hold the name or when an earlier table of this run took it (claimedBy maps each
// Oracle name of the run to the MySQL table that took it). Nothing is sent to Oracle.
bool ClaimTargetName(ConversionWindow& window, const std::string& sourceName,
                     std::map<std::string, std::string>& claimedBy, TableOutcome& outcome);

// Drops the table's Oracle namesake and creates the table from the column list and key clause.
// Failures are reported to the operator and recorded in the outcome; the table is then not
// there to copy into.
std::optional<TargetTable> CreateTargetTable(TargetConnection& target, ConversionWindow& window,
                                             const std::string& sourceName,
                                             const std::string& columnList,
                                             const std::string& keyClause, TableOutcome& outcome);

// An Oracle failure that ended the table after its creation, reported as a failed creation
// is; a table whose rows were cut short keeps that account.
void ReportTableFailure(ConversionWindow& window, const TargetError& error, TableOutcome& outcome);
