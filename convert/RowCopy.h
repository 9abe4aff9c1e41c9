#pragma once

#include "convert/ConversionRun.h"
#include "convert/ConversionWindow.h"
#include "convert/TableRead.h"
#include "convert/TargetTableCreation.h"

#include <atomic>
#include <string>

class SourceConnection;
class TargetConnection;

// Copies every row of a MySQL table into its new Oracle table, one INSERT and one COMMIT a
// row, so that a stopped or interrupted run keeps what it copied. Rows Oracle refuses are
// counted and reported and the copy goes on. The rows are read as the plan says, a chunk at a
// time in key order or as a whole. True when every row was read; false when MySQL cut the
// table short or the copy was interrupted (interrupted is read before each row). An Oracle
// failure after which the session is gone leaves it as a TargetError.
bool CopyTableRows(SourceConnection& source, TargetConnection& target, ConversionWindow& window,
                   const std::string& sourceName, const TargetTable& table, const ReadPlan& plan,
                   const ReadLimits& limits, const std::atomic<bool>& interrupted,
                   TableOutcome& outcome);
