#include "SimSession.h"

#include <cerrno>
#include <signal.h>

namespace oraclesim {

namespace {

// A process that crashed, or was killed, ended its sessions without a word; Oracle rolls
// their transactions back, and so their locks go with them.
bool ProcessAlive(std::int64_t pid) {
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void SimSession::lockTable(std::int64_t tableId) {
    if (m_lockedTables.count(tableId))
        return;
    auto lock = m_db->prepare("INSERT OR IGNORE INTO locks(session_id, table_id) VALUES(?, ?)");
    lock.bind(1, m_id).bind(2, tableId).run();
    m_lockedTables.insert(tableId);
}

void SimSession::checkUnlocked(std::int64_t tableId) {
    // Sessions that logged off, and those of processes that are gone, hold nothing.
    auto holders = m_db->prepare("SELECT s.pid FROM locks l JOIN sessions s ON s.id = l.session_id "
                                 "WHERE l.table_id = ? AND l.session_id <> ? AND s.ended IS NULL");
    holders.bind(1, tableId).bind(2, m_id);
    while (holders.step())
        if (ProcessAlive(holders.integer(0)))
            throw OraError{54, {}, {}};
}

void SimSession::releaseLocks() {
    if (m_lockedTables.empty())
        return;
    auto release = m_db->prepare("DELETE FROM locks WHERE session_id = ?");
    release.bind(1, m_id).run();
    m_lockedTables.clear();
}

void SimSession::discardPending() {
    m_pending.clear();
    releaseLocks();
}

} // namespace oraclesim
