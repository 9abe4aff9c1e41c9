#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Oracle identifiers are limited to 30 bytes.
inline constexpr std::size_t kOracleNameBytes = 30;

// The name a MySQL column gets in Oracle, from its original column name: what the column
// list writes between double quotes and what the key clause writes for the same column, so
// that a key never names a column the table does not have. Upper case, no double quote.
std::string OracleColumnName(std::string_view originalName);

// The name a MySQL table gets in Oracle: trimmed, cut to 30 bytes and upper-cased. Blanks
// inside the name and double quotes stay.
std::string OracleTableName(std::string_view sourceName);

// Whether Oracle reads the name as the same identifier without double quotes: a letter A-Z
// first, then only A-Z, 0-9, "_", "$" and "#". Any other name must be quoted wherever it
// stands, or Oracle reads a different statement (a blank makes the rest an alias).
bool IsPlainOracleName(std::string_view name);

// Why Oracle cannot hold a table of this name even in double quotes, or empty when it can:
// a quoted identifier can hold neither a double quote nor a zero byte, and cannot be empty.
std::string OracleTableNameProblem(std::string_view oracleName);

// Text with leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds and
// carriage returns removed.
std::string_view TrimWhiteSpace(std::string_view text);
