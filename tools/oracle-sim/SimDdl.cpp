#include "SimSession.h"

#include "tools/oracle-sim/SimCatalog.h"
#include "tools/oracle-sim/SimValues.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace oraclesim {

void SimSession::createTable(const CreateTableStatement& statement) {
    const std::string owner = ownerOf(statement.table);
    std::set<std::string> names;
    for (const auto& column : statement.columns)
        if (!names.insert(column.name).second)
            throw OraError{957, {}, {}};
    if (statement.columns.size() > 1000)
        throw OraError{1792, {}, {}};
    if (std::count_if(statement.constraints.begin(), statement.constraints.end(),
                      [](const auto& c) { return c.primary; }) > 1)
        throw OraError{2260, {}, {}};

    std::vector<std::vector<std::size_t>> keyPositions;
    for (const auto& constraint : statement.constraints) {
        std::vector<std::size_t> positions;
        for (const auto& name : constraint.columns) {
            const auto found =
                std::find_if(statement.columns.begin(), statement.columns.end(),
                             [&](const auto& column) { return column.name == name; });
            if (found == statement.columns.end())
                throw OraError{904, {name}, {}};
            const auto position = static_cast<std::size_t>(found - statement.columns.begin());
            if (std::find(positions.begin(), positions.end(), position) != positions.end())
                throw OraError{957, {}, {}};
            positions.push_back(position);
        }
        keyPositions.push_back(std::move(positions));
    }

    if (!schemaExists(owner))
        throw OraError{1918, {owner}, {}};
    if (owner != m_user && !m_otherSchemas)
        throw OraError{1031, {}, {}};
    if (loadTable(owner, statement.table.name))
        throw OraError{955, {}, {}};

    std::set<std::vector<std::size_t>> keySets;
    std::set<std::string> constraintNames;
    for (std::size_t k = 0; k < statement.constraints.size(); ++k) {
        long long keyBytes = 0;
        for (const std::size_t position : keyPositions[k]) {
            const ColumnType& type = statement.columns[position].type;
            if (type.kind == ColumnKind::Clob)
                throw OraError{2329, {}, {}};
            if (type.kind == ColumnKind::Number)
                keyBytes += 22;
            else if (type.kind == ColumnKind::Date)
                keyBytes += 7;
            else
                keyBytes += type.charSemantics ? type.length * 4 : type.length;
            keyBytes += 1;
        }
        // Index keys of an 8 KB block hold at most 6398 bytes.
        if (keyBytes > 6398)
            throw OraError{1450, {}, {}};
        auto sorted = keyPositions[k];
        std::sort(sorted.begin(), sorted.end());
        if (!keySets.insert(sorted).second)
            throw OraError{2261, {}, {}};
        if (const auto& name = statement.constraints[k].name) {
            auto used = m_db->prepare("SELECT 1 FROM constraints WHERE owner = ? AND name = ?");
            used.bind(1, owner).bind(2, *name);
            if (used.step() || !constraintNames.insert(*name).second)
                throw OraError{2264, {}, {}};
        }
    }

    auto insertTable = m_db->prepare("INSERT INTO tables(owner, name) VALUES(?, ?)");
    insertTable.bind(1, owner).bind(2, statement.table.name).run();
    const std::int64_t tableId = m_db->lastInsertId();
    auto insertColumn = m_db->prepare(
        "INSERT INTO columns(table_id, position, name, type, kind, length, char_semantics, "
        "precision, scale, not_null) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (std::size_t i = 0; i < statement.columns.size(); ++i) {
        const auto& column = statement.columns[i];
        bool notNull = column.notNull;
        for (std::size_t k = 0; k < statement.constraints.size(); ++k)
            if (statement.constraints[k].primary &&
                std::find(keyPositions[k].begin(), keyPositions[k].end(), i) !=
                    keyPositions[k].end())
                notNull = true;
        insertColumn.bind(1, tableId)
            .bind(2, static_cast<std::int64_t>(i + 1))
            .bind(3, column.name)
            .bind(4, columnTypeText(column.type))
            .bind(5, std::string(kindName(column.type.kind)))
            .bind(6, static_cast<std::int64_t>(column.type.length))
            .bind(7, static_cast<std::int64_t>(column.type.charSemantics ? 1 : 0))
            .bind(8, static_cast<std::int64_t>(column.type.precision))
            .bind(9, static_cast<std::int64_t>(column.type.scale))
            .bind(10, static_cast<std::int64_t>(notNull ? 1 : 0))
            .run();
    }
    auto insertConstraint = m_db->prepare(
        "INSERT INTO constraints(table_id, owner, name, kind, columns) VALUES(?, ?, ?, ?, ?)");
    for (std::size_t k = 0; k < statement.constraints.size(); ++k) {
        std::string name;
        if (statement.constraints[k].name) {
            name = *statement.constraints[k].name;
        } else {
            const long long next =
                std::strtoll(readSetting(*m_db, "next_constraint", "8000").c_str(), nullptr, 10);
            writeSetting(*m_db, "next_constraint", std::to_string(next + 1));
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "SYS_C%07lld", next);
            name = buffer;
        }
        std::string positions;
        for (const std::size_t position : keyPositions[k])
            positions += (positions.empty() ? "" : ",") + std::to_string(position);
        insertConstraint.bind(1, tableId)
            .bind(2, owner)
            .bind(3, name)
            .bind(4, std::string(statement.constraints[k].primary ? "P" : "U"))
            .bind(5, positions)
            .run();
    }
}

void SimSession::dropTable(const DropTableStatement& statement) {
    const std::string owner = ownerOf(statement.table);
    const OraError missing{942, {quoted(owner) + "." + quoted(statement.table.name)}, {}};
    // Another schema's table is invisible without the privilege, so it is "missing".
    if (!schemaExists(owner) || (owner != m_user && !m_otherSchemas))
        throw missing;
    const auto table = loadTable(owner, statement.table.name);
    if (!table)
        throw missing;
    // DDL does not wait for another session's transaction (DDL_LOCK_TIMEOUT 0).
    checkUnlocked(table->id);
    auto drop = m_db->prepare("DELETE FROM tables WHERE id = ?");
    drop.bind(1, table->id).run();
}

} // namespace oraclesim
