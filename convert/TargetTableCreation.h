#pragma once

#include "convert/ConversionWindow.h"

#include <map>
#include <string>

// Whether the table in hand may take its Oracle name: refused, with a message box, when Oracle
// cannot hold the name or when an earlier table of this run took it (claimedBy maps each
// Oracle name of the run to the MySQL table that took it). Nothing is sent to Oracle.
bool ClaimTargetName(ConversionWindow& window, const std::string& sourceName,
                     std::map<std::string, std::string>& claimedBy);

// Drops the table's Oracle namesake, creates the table from the column list and key clause,
// and copies its rows. Failures are reported to the operator; the run goes on either way.
void CreateTargetTable(ConversionWindow& window, const std::string& sourceName,
                       const std::string& columnList, const std::string& keyClause);
