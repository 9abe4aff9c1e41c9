#pragma once

#include "tools/oracle-sim/SimSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oraclesim {

// A table as the session keeps it after reading it from the state file.
struct SimSession::TableInfo {
    struct Column {
        std::string name;
        ColumnType type;
        bool notNull = false;
    };
    struct Constraint {
        std::int64_t id = 0;
        std::string name;
        bool primary = false;
        std::vector<std::size_t> positions;
    };
    std::int64_t id = 0;
    std::string owner;
    std::string name;
    std::vector<Column> columns;
    std::vector<Constraint> constraints;
};

// The kind column of the columns table.
const char* kindName(ColumnKind kind);

} // namespace oraclesim
