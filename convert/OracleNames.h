#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Oracle identifiers are limited to 30 bytes.
inline constexpr std::size_t kOracleNameBytes = 30;

// The name a MySQL column gets in Oracle, from its original column name: what the column
// list writes between double quotes and what the key clause writes for the same column, so
// that a key never names a column the table does not have. Upper case, no double quote.
std::string OracleColumnName(std::string_view originalName);

// The Oracle names of one table's columns, from their original names in column order: each
// column's OracleColumnName, unless an earlier column of the table already has that name
// (byte for byte, as Oracle compares quoted names). Such a column gets the name cut between
// characters to leave room for "_N" and N appended, N the first of 2, 3, ... whose result no
// earlier column has. Oracle would otherwise refuse the whole table with ORA-00957.
std::vector<std::string> OracleColumnNames(const std::vector<std::string>& originalNames);

// The names the column list gives a table's columns, kept so that the key clause names the
// same columns under the same names.
struct TableColumnNames {
    std::vector<std::string> mysql;  // original names, in column order
    std::vector<std::string> oracle; // OracleColumnNames(mysql)

    static TableColumnNames Of(std::vector<std::string> originalNames);

    // The Oracle name of a column that a later listing of the table shows at position: the
    // name given to the column of that original name. A column the names do not hold (the
    // table changed in between) gets its OracleColumnName.
    std::string OracleNameOf(std::size_t position, std::string_view originalName) const;

    // The columns whose name had to be numbered: original name and Oracle name.
    std::vector<std::pair<std::string, std::string>> Renamed() const;
};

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
