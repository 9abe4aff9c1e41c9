#include "SimCatalog.h"

#include <cstdlib>

namespace oraclesim {

const char* kindName(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Varchar2:
        return "VARCHAR2";
    case ColumnKind::Char:
        return "CHAR";
    case ColumnKind::Raw:
        return "RAW";
    case ColumnKind::Clob:
        return "CLOB";
    case ColumnKind::Number:
        return "NUMBER";
    case ColumnKind::Date:
        return "DATE";
    }
    return "";
}

namespace {

ColumnKind KindFromName(const std::string& name) {
    if (name == "CHAR")
        return ColumnKind::Char;
    if (name == "RAW")
        return ColumnKind::Raw;
    if (name == "CLOB")
        return ColumnKind::Clob;
    if (name == "NUMBER")
        return ColumnKind::Number;
    if (name == "DATE")
        return ColumnKind::Date;
    return ColumnKind::Varchar2;
}

} // namespace

std::string SimSession::ownerOf(const TableName& name) const {
    return name.schema ? *name.schema : m_user;
}

bool SimSession::schemaExists(const std::string& schema) {
    if (schema == "SYS" || schema == "SYSTEM")
        return true;
    auto query = m_db->prepare("SELECT 1 FROM accounts WHERE user = ?");
    query.bind(1, schema);
    return query.step();
}

const SimSession::TableInfo* SimSession::loadTable(const std::string& owner,
                                                   const std::string& name) {
    for (const TableInfo& known : m_tables)
        if (known.owner == owner && known.name == name)
            return &known;
    TableInfo table;
    {
        auto query = m_db->prepare("SELECT id FROM tables WHERE owner = ? AND name = ?");
        query.bind(1, owner).bind(2, name);
        if (!query.step())
            return nullptr;
        table.id = query.integer(0);
    }
    table.owner = owner;
    table.name = name;
    auto columns = m_db->prepare("SELECT name, kind, length, char_semantics, precision, scale, "
                                 "not_null FROM columns WHERE table_id = ? ORDER BY position");
    columns.bind(1, table.id);
    while (columns.step()) {
        TableInfo::Column column;
        column.name = columns.text(0);
        column.type.kind = KindFromName(columns.text(1));
        column.type.length = columns.integer(2);
        column.type.charSemantics = columns.integer(3) != 0;
        column.type.precision = static_cast<int>(columns.integer(4));
        column.type.scale = static_cast<int>(columns.integer(5));
        column.notNull = columns.integer(6) != 0;
        table.columns.push_back(std::move(column));
    }
    auto constraints = m_db->prepare(
        "SELECT id, name, kind, columns FROM constraints WHERE table_id = ? ORDER BY id");
    constraints.bind(1, table.id);
    while (constraints.step()) {
        TableInfo::Constraint constraint;
        constraint.id = constraints.integer(0);
        constraint.name = constraints.text(1);
        constraint.primary = constraints.text(2) == "P";
        const std::string positions = constraints.text(3);
        std::size_t start = 0;
        while (start < positions.size()) {
            const auto comma = positions.find(',', start);
            constraint.positions.push_back(static_cast<std::size_t>(
                std::strtoul(positions.substr(start, comma - start).c_str(), nullptr, 10)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        table.constraints.push_back(std::move(constraint));
    }
    return &m_tables.emplace_back(std::move(table));
}

} // namespace oraclesim
