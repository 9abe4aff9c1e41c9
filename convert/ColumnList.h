#pragma once

#include "convert/ConversionWindow.h"

#include <optional>
#include <string>

class SourceConnection;

// The body of a table's CREATE TABLE: one entry per column, its Oracle name in double quotes
// and its Oracle type, in the table's column order. Nothing when MySQL will not list the
// table's columns: the table is then reported as not in the expected format.
std::optional<std::string> BuildColumnList(SourceConnection& source, ConversionWindow& window,
                                           const std::string& tableName);
