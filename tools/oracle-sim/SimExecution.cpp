#include "SimSession.h"

#include "tools/oracle-sim/OciConstants.h"
#include "tools/oracle-sim/SimCatalog.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace oraclesim {

std::optional<ReportedError> SimSession::execute(const std::string& text, std::uint32_t iters,
                                                 std::uint32_t mode, std::uint32_t& rowCount,
                                                 const std::atomic<bool>& breakRequested) {
    rowCount = 0;
    m_db->exec("BEGIN IMMEDIATE");
    try {
        refresh();
        bool cancelled = false;
        const auto delay = std::chrono::milliseconds(
            std::strtoll(setting(m_settings, "delay_ms", "0").c_str(), nullptr, 10));
        if (delay.count() > 0) {
            // The wait does not hold the file: other sessions, and a test setting switches,
            // go on meanwhile.
            m_db->exec("COMMIT");
            const auto until = std::chrono::steady_clock::now() + delay;
            while (std::chrono::steady_clock::now() < until) {
                if (breakRequested) {
                    cancelled = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            m_db->exec("BEGIN IMMEDIATE");
            refresh();
        }
        std::int64_t seq = 1;
        {
            auto last = m_db->prepare("SELECT seq FROM sqlite_sequence WHERE name = 'statements'");
            if (last.step())
                seq = last.integer(0) + 1;
        }
        const std::int64_t sessionSeq = ++m_sessionSeq;
        std::optional<OraError> error;
        const unsigned short type = statementTypeOf(text);
        if (cancelled) {
            error = OraError{1013, {}, {}};
        } else if (m_connectionLost) {
            error = OraError{3114, {}, {}};
        } else if (setting(m_settings, "unavailable", "0") == "1") {
            // The instance went away under an open session.
            m_connectionLost = true;
            discardPending();
            error = OraError{3113, {}, {}};
        } else {
            // A failure hits its Nth statement only, or with onward every one from the Nth.
            auto failure =
                m_db->prepare("SELECT ora, message FROM failures WHERE "
                              "(scope = 'file' AND (nth = ?1 OR (onward <> 0 AND nth <= ?1))) OR "
                              "(scope = 'session' AND (nth = ?2 OR (onward <> 0 AND nth <= ?2))) "
                              "ORDER BY id LIMIT 1");
            failure.bind(1, seq).bind(2, sessionSeq);
            if (failure.step()) {
                error = OraError{static_cast<int>(failure.integer(0)), {}, failure.text(1)};
            } else if (type == kStmtSelect && iters > 0) {
                error = OraError{24374, {}, {}};
            } else if (type != kStmtSelect && iters == 0) {
                error = OraError{24333, {}, {}};
            } else {
                try {
                    run(text, iters, mode, rowCount);
                } catch (const OraError& raised) {
                    error = raised;
                }
            }
        }
        std::optional<ReportedError> reported;
        if (error)
            reported = report(*error);
        auto record = m_db->prepare("INSERT INTO statements(seq, session_id, session_seq, user, "
                                    "text, iters, ora, message) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        record.bind(1, seq)
            .bind(2, m_id)
            .bind(3, sessionSeq)
            .bind(4, m_user)
            .bind(5, text)
            .bind(6, static_cast<std::int64_t>(iters))
            .bind(7, static_cast<std::int64_t>(reported ? reported->number : 0))
            .bind(8, reported ? reported->text : std::string())
            .run();
        m_db->exec("COMMIT");
        return reported;
    } catch (const std::exception& fault) {
        m_tables.clear();
        m_db->exec("ROLLBACK");
        return ReportedError{600, formatOraError({600, {fault.what()}, {}}, MessageStyle{})};
    }
}

std::optional<ReportedError> SimSession::executeUnrecorded(const std::string& text) {
    std::uint32_t rowCount = 0;
    m_db->exec("BEGIN IMMEDIATE");
    try {
        refresh();
        run(text, statementTypeOf(text) == kStmtSelect ? 0 : 1, kExecuteCommitOnSuccess, rowCount);
        m_db->exec("COMMIT");
        return std::nullopt;
    } catch (const OraError& error) {
        m_db->exec("COMMIT");
        return report(error);
    } catch (...) {
        m_tables.clear();
        m_db->exec("ROLLBACK");
        throw;
    }
}

void SimSession::run(const std::string& text, std::uint32_t iters, std::uint32_t mode,
                     std::uint32_t& rowCount) {
    const SqlStatement statement = parseSql(text, rules());
    // OCI_DESCRIBE_ONLY parses without executing.
    if (mode & kExecuteDescribeOnly)
        return;
    const bool ddl = std::holds_alternative<CreateTableStatement>(statement) ||
                     std::holds_alternative<DropTableStatement>(statement);
    // DDL commits the transaction before it runs, whether or not it then succeeds.
    if (ddl)
        flushPending();
    const auto perform = [&] {
        if (const auto* create = std::get_if<CreateTableStatement>(&statement))
            createTable(*create);
        else if (const auto* drop = std::get_if<DropTableStatement>(&statement))
            dropTable(*drop);
        else if (const auto* insert = std::get_if<InsertStatement>(&statement))
            insertRow(*insert, iters, rowCount);
        else if (const auto* query = std::get_if<SelectStatement>(&statement))
            select(*query);
        else if (std::holds_alternative<CommitStatement>(statement))
            flushPending();
        else if (std::holds_alternative<RollbackStatement>(statement))
            discardPending();
        if (mode & kExecuteCommitOnSuccess)
            flushPending();
    };
    // An INSERT keeps its row in memory until COMMIT and writes only its table lock, once
    // nothing can fail before the row is kept; a ROLLBACK drops rows and locks; a SELECT only
    // reads: none of them needs a way back.
    const bool writes = ddl || std::holds_alternative<CommitStatement>(statement) ||
                        (mode & kExecuteCommitOnSuccess) != 0;
    if (!writes) {
        perform();
        return;
    }
    m_db->exec("SAVEPOINT statement");
    try {
        perform();
        m_db->exec("RELEASE statement");
    } catch (...) {
        m_db->exec("ROLLBACK TO statement");
        m_db->exec("RELEASE statement");
        if (ddl)
            m_tables.clear();
        throw;
    }
    if (ddl)
        m_tables.clear();
}

} // namespace oraclesim
