#include "SimSession.h"

namespace oraclesim {

std::optional<ReportedError> SimSession::commit() {
    if (m_connectionLost) {
        refresh();
        return report({3114, {}, {}});
    }
    m_db->exec("BEGIN IMMEDIATE");
    try {
        refresh();
        if (setting(m_settings, "unavailable", "0") == "1") {
            m_connectionLost = true;
            discardPending();
            m_db->exec("COMMIT");
            return report({3113, {}, {}});
        }
        flushPending();
        m_db->exec("COMMIT");
        return std::nullopt;
    } catch (const std::exception& fault) {
        m_db->exec("ROLLBACK");
        return ReportedError{600, formatOraError({600, {fault.what()}, {}}, MessageStyle{})};
    }
}

std::optional<ReportedError> SimSession::rollback() {
    try {
        discardPending();
        return std::nullopt;
    } catch (const std::exception& fault) {
        return ReportedError{600, formatOraError({600, {fault.what()}, {}}, MessageStyle{})};
    }
}

void SimSession::logoff() {
    if (!m_connectionLost)
        commit();
    auto ended = m_db->prepare("UPDATE sessions SET ended = datetime('now') WHERE id = ?");
    ended.bind(1, m_id).run();
}

void SimSession::flushPending() {
    auto tableExists = m_db->prepare("SELECT 1 FROM tables WHERE id = ?");
    auto insertRow = m_db->prepare("INSERT INTO rows(table_id) VALUES(?)");
    auto insertCell = m_db->prepare("INSERT INTO cells(row_id, position, value) VALUES(?, ?, ?)");
    auto insertKey = m_db->prepare(
        "INSERT OR IGNORE INTO unique_keys(constraint_id, key, row_id) VALUES(?, ?, ?)");
    for (const PendingRow& row : m_pending) {
        tableExists.bind(1, row.tableId);
        const bool exists = tableExists.step();
        tableExists.reset();
        if (!exists)
            continue;
        m_db->exec("SAVEPOINT pending_row");
        insertRow.bind(1, row.tableId).run();
        const std::int64_t rowId = m_db->lastInsertId();
        for (std::size_t i = 0; i < row.values.size(); ++i)
            insertCell.bind(1, rowId)
                .bind(2, static_cast<std::int64_t>(i + 1))
                .bind(3, row.values[i])
                .run();
        bool clash = false;
        for (const auto& [constraintId, key] : row.keys) {
            insertKey.bind(1, constraintId).bind(2, key).bind(3, rowId).run();
            clash = clash || m_db->changes() == 0;
        }
        // Another session committed the same key first; Oracle would have made this
        // session wait and then fail the INSERT, so the row is not kept.
        m_db->exec(clash ? "ROLLBACK TO pending_row" : "RELEASE pending_row");
        if (clash)
            m_db->exec("RELEASE pending_row");
    }
    m_pending.clear();
    releaseLocks();
}

} // namespace oraclesim
