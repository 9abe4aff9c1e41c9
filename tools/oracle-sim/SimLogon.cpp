#include "SimSession.h"

#include "tools/oracle-sim/ConnectString.h"
#include "tools/oracle-sim/SimValues.h"

#include <unistd.h>

#include <cstdlib>
#include <sys/stat.h>

namespace oraclesim {

std::string normalUser(const std::string& user) {
    if (user.size() >= 2 && user.front() == '"' && user.back() == '"')
        return user.substr(1, user.size() - 2);
    return upperIdentifier(user);
}

LogonResult SimSession::logon(const LogonRequest& request) {
    LogonResult result;
    auto fail = [&](const OraError& error, const MessageStyle& style) {
        result.error = ReportedError{error.number, formatOraError(error, style)};
        return std::move(result);
    };
    const ServiceTarget target = parseConnect(request.connect);
    // Without a connect string the client looks for a local instance, and there is none.
    if (trim(request.connect).empty())
        return fail({12162, {}, {}}, environmentStyle());
    const char* path = std::getenv("ORACLE_SIM_STATE");
    struct stat info {};
    if (!path || !*path || ::stat(path, &info) != 0)
        return fail({12154, {target.service}, {}}, environmentStyle());

    auto db = std::make_unique<SqliteDb>(path, SqliteDb::OpenMode::MustExist);
    auto session = std::make_unique<SimSession>(std::move(db));
    SqliteDb& state = *session->m_db;
    session->refresh();
    const MessageStyle style = session->style();
    const std::string user = normalUser(request.user);

    auto record = [&](const std::optional<ReportedError>& error, std::int64_t sessionId) {
        auto insert = state.prepare(
            "INSERT INTO logons(connect, user, session_id, ora, message) VALUES(?, ?, ?, ?, ?)");
        insert.bind(1, request.connect).bind(2, user);
        if (sessionId)
            insert.bind(3, sessionId);
        else
            insert.bindNull(3);
        insert.bind(4, static_cast<std::int64_t>(error ? error->number : 0))
            .bind(5, error ? error->text : std::string())
            .run();
    };
    auto refuse = [&](const OraError& error) {
        result.error = ReportedError{error.number, formatOraError(error, style)};
        record(result.error, 0);
        return std::move(result);
    };

    // Which configured service the connect string reaches.
    std::string service;
    {
        auto services = state.prepare("SELECT name, host, port FROM services");
        bool listener = false;
        while (services.step()) {
            const std::string name = services.text(0);
            if (!target.easyConnect) {
                if (upperAscii(name) == upperAscii(target.service))
                    service = name;
                continue;
            }
            if (!sameHost(services.text(1), target.host) || services.integer(2) != target.port)
                continue;
            listener = true;
            if (upperAscii(name) == upperAscii(target.service))
                service = name;
        }
        if (service.empty()) {
            if (!target.easyConnect)
                return refuse({12154, {target.service}, {}});
            if (!listener)
                return refuse(
                    {12541, {target.service, target.host, std::to_string(target.port)}, {}});
            return refuse({12514, {target.service, target.host, std::to_string(target.port)}, {}});
        }
    }
    if (setting(session->m_settings, "unavailable", "0") == "1")
        return refuse({1034, {}, {}});
    if (request.password.empty())
        return refuse({1005, {}, {}});
    std::string status;
    {
        auto account = state.prepare("SELECT other_schemas, status FROM accounts WHERE "
                                     "service = ? AND user = ? AND password = ?");
        account.bind(1, service).bind(2, user).bind(3, request.password);
        if (user.empty() || !account.step())
            return refuse({1017, {}, {}});
        session->m_otherSchemas = account.integer(0) != 0;
        status = account.text(1);
    }
    if (status == "locked")
        return refuse({28000, {}, {}});
    if (status == "expired")
        return refuse({28001, {}, {}});

    createLockTable(state);
    auto insert = state.prepare("INSERT INTO sessions(service, user, pid, threaded, charset) "
                                "VALUES(?, ?, ?, ?, ?)");
    insert.bind(1, service)
        .bind(2, user)
        .bind(3, static_cast<std::int64_t>(::getpid()))
        .bind(4, static_cast<std::int64_t>(request.threaded ? 1 : 0))
        .bind(5, static_cast<std::int64_t>(request.charset))
        .run();
    session->m_id = state.lastInsertId();
    session->m_user = user;
    session->m_service = service;
    if (status == "expiring")
        result.error = ReportedError{28002, formatOraError({28002, {}, {}}, style)};
    record(result.error, session->m_id);
    result.session = std::move(session);
    return result;
}

} // namespace oraclesim
