#include "SimSession.h"

#include "tools/oracle-sim/SimCatalog.h"
#include "tools/oracle-sim/SimValues.h"

#include <algorithm>

namespace oraclesim {

void SimSession::insertRow(const InsertStatement& statement, std::uint32_t iters,
                           std::uint32_t& rowCount) {
    const std::string owner = ownerOf(statement.table);
    const OraError missing{942, {quoted(owner) + "." + quoted(statement.table.name)}, {}};
    if (owner != m_user && !m_otherSchemas)
        throw missing;
    const auto table = loadTable(owner, statement.table.name);
    if (!table)
        throw missing;

    std::vector<std::size_t> targets;
    if (statement.columns) {
        for (const auto& name : *statement.columns) {
            const auto found =
                std::find_if(table->columns.begin(), table->columns.end(),
                             [&](const auto& column) { return column.name == name; });
            if (found == table->columns.end())
                throw OraError{904, {name}, {}};
            const auto position = static_cast<std::size_t>(found - table->columns.begin());
            if (std::find(targets.begin(), targets.end(), position) != targets.end())
                throw OraError{957, {}, {}};
            targets.push_back(position);
        }
    } else {
        for (std::size_t i = 0; i < table->columns.size(); ++i)
            targets.push_back(i);
    }
    if (statement.values.size() > targets.size())
        throw OraError{913, {}, {}};
    if (statement.values.size() < targets.size())
        throw OraError{947, {}, {}};

    const auto columnPath = [&](std::size_t position) {
        return quoted(owner) + "." + quoted(table->name) + "." +
               quoted(table->columns[position].name);
    };
    const std::size_t varchar2Bytes = rules().varchar2Bytes;
    PendingRow row;
    row.tableId = table->id;
    row.values.resize(table->columns.size());
    for (std::size_t v = 0; v < statement.values.size(); ++v) {
        const std::size_t position = targets[v];
        row.values[position] =
            storedValue(evaluate(statement.values[v], varchar2Bytes), table->columns[position].type,
                        varchar2Bytes, [&] { return columnPath(position); });
    }
    for (std::size_t i = 0; i < table->columns.size(); ++i)
        if (table->columns[i].notNull && !row.values[i])
            throw OraError{1400, {columnPath(i)}, {}};

    std::optional<OraError> firstViolation;
    for (const auto& constraint : table->constraints) {
        std::string key;
        bool allNull = true;
        std::string columnNames;
        std::string columnValues;
        for (const std::size_t position : constraint.positions) {
            key += keyPart(row.values[position]);
            allNull = allNull && !row.values[position];
            const std::string& name = table->columns[position].name;
            columnNames += (columnNames.empty() ? "" : ", ") + name;
            columnValues += (columnValues.empty() ? "" : ", ") + name + ":" +
                            (row.values[position] ? "'" + *row.values[position] + "'" : "NULL");
        }
        if (allNull)
            continue;
        bool clash = std::any_of(m_pending.begin(), m_pending.end(), [&](const PendingRow& p) {
            return std::find(p.keys.begin(), p.keys.end(), std::make_pair(constraint.id, key)) !=
                   p.keys.end();
        });
        if (!clash) {
            auto query =
                m_db->prepare("SELECT 1 FROM unique_keys WHERE constraint_id = ? AND key = ?");
            query.bind(1, constraint.id).bind(2, key);
            clash = query.step();
        }
        const OraError violation{
            1,
            {owner + "." + constraint.name, owner + "." + table->name, columnNames, columnValues},
            {}};
        if (clash)
            throw violation;
        if (!firstViolation)
            firstViolation = violation;
        row.keys.emplace_back(constraint.id, key);
    }
    if (iters > 0)
        lockTable(table->id);
    // Array DML repeats the same literals, so a keyed row cannot go in twice.
    for (std::uint32_t i = 0; i < iters; ++i) {
        if (i > 0 && firstViolation)
            throw *firstViolation;
        m_pending.push_back(row);
        ++rowCount;
    }
}

void SimSession::select(const SelectStatement& statement) {
    const std::string name = statement.from.name;
    const bool dictionary = !statement.from.schema || *statement.from.schema == "SYS";
    std::vector<std::string> known;
    if (dictionary && name == "USER_TABLES") {
        known = {"TABLE_NAME", "TABLESPACE_NAME", "STATUS", "NUM_ROWS"};
    } else if (dictionary && name == "ALL_TABLES") {
        known = {"OWNER", "TABLE_NAME", "TABLESPACE_NAME", "STATUS", "NUM_ROWS"};
    } else if (dictionary && name == "DUAL") {
        known = {"DUMMY"};
    } else {
        const std::string owner = ownerOf(statement.from);
        const OraError missing{942, {quoted(owner) + "." + quoted(name)}, {}};
        if (owner != m_user && !m_otherSchemas)
            throw missing;
        const auto table = loadTable(owner, name);
        if (!table)
            throw missing;
        for (const auto& column : table->columns)
            known.push_back(column.name);
    }
    auto check = [&](const std::string& column) {
        if (std::find(known.begin(), known.end(), column) == known.end())
            throw OraError{904, {column}, {}};
    };
    for (const auto& column : statement.columns)
        check(column);
    for (const auto& condition : statement.conditions)
        check(condition.first);
}

} // namespace oraclesim
