#pragma once

#include "convert/ConversionWindow.h"
#include "convert/OracleNames.h"

#include <optional>
#include <string>

class SourceConnection;

// The body of a table's CREATE TABLE and the names it gives the table's columns.
struct ColumnList {
    // One entry per column, its Oracle name in double quotes and its Oracle type, in the
    // table's column order.
    std::string text;
    TableColumnNames names;
};

// The table's column list. Nothing when MySQL will not list the table's columns: the table is
// then reported as not in the expected format.
std::optional<ColumnList> BuildColumnList(SourceConnection& source, ConversionWindow& window,
                                          const std::string& tableName);
