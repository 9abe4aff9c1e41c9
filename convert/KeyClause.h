#pragma once

#include "source/SourceConnection.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using SourceFieldList = std::vector<SourceField>;

struct TableColumnNames;

// The key clause of a table, from its column descriptions as MySQL lists them: "," followed
// by a PRIMARY KEY and a UNIQUE constraint when the table has such keys. Key columns carry the
// names columns gives them; without columns, the names the scan listing's columns get.
std::string BuildKeyClause(SourceConnection& source, const std::string& tableName,
                           const TableColumnNames& columns);
std::string BuildKeyClause(SourceConnection& source, const std::string& tableName);

// The key clause of a table from its column descriptions: "," followed by an out-of-line
// PRIMARY KEY constraint and at most one UNIQUE constraint, each ending in "), ". BIGINT,
// BLOB and TEXT columns (CLOB in Oracle, which no key accepts) are left out. Key columns
// carry the names the column list gives them (columns); without columns, the names a column
// list of scanList would give them.
//
// scanList is walked once to decide which constraints to write; each constraint's columns
// are taken from a field list of its own, which freshList supplies as the table is listed
// again. Without freshList, or when it yields nothing, scanList serves.
std::string
KeyClauseForFields(const SourceFieldList& scanList, const TableColumnNames& columns,
                   const std::function<std::optional<SourceFieldList>()>& freshList = {});
std::string
KeyClauseForFields(const SourceFieldList& scanList,
                   const std::function<std::optional<SourceFieldList>()>& freshList = {});
