#pragma once

#include "target/TargetError.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct OciLibrary;

// The program's one connection to Oracle. Opened on the window thread; the conversion worker
// executes statements on it afterwards. Every failure is thrown as a TargetError.
class TargetConnection {
public:
    TargetConnection();
    virtual ~TargetConnection();
    TargetConnection(const TargetConnection&) = delete;
    TargetConnection& operator=(const TargetConnection&) = delete;

    // Replaces any earlier session with a new one. The first Open that finds the Oracle client
    // library keeps it for the life of this connection; until one does, each Open searches
    // again, so a client installed meanwhile is found without restarting.
    void Open(const std::string& service, const std::string& user, const std::string& password);
    // Virtual so that a caller can watch the statements (a timing wrapper, say).
    virtual void Execute(const std::string& statement);

    // "\n<source> Error: <code>\r\n<description>\r\n<system message>\r\n"
    static std::string ErrorText(const TargetError& error);

private:
    struct Session;

    // The window thread opens, the worker executes; one call at a time reaches the session.
    std::mutex m_mutex;
    // Declared before the session, so that the session's handles are released while the
    // library they came from is still held.
    std::unique_ptr<OciLibrary> m_library;
    std::unique_ptr<Session> m_session;
};

// The provider-style connection string the logon is described by. The logon itself takes
// user and password as separate values and never parses them back out of this text.
std::string BuildConnectionString(const std::string& service, const std::string& user,
                                  const std::string& password);

enum class ConnectErrorClass { BadServiceName, BadCredentials, Unavailable };

// What a failed Open means to the operator, by phrase first and then by Oracle error number.
ConnectErrorClass ClassifyConnectError(const std::string& errorText, int oracleErrorNumber = 0);

// True when the error's text holds the phrase or the error carries the Oracle number: the
// classic English text, reworded and translated messages all take the same branch.
bool ErrorReports(const TargetError& error, std::string_view phrase, int oracleErrorNumber);

// Whether the error means the session is gone (killed, the instance down, the line cut): every
// later statement of the session would fail the same way.
bool SessionIsGone(const TargetError& error);

// The first line of Oracle's message ("ORA-12899: value too large for column ..."), or the
// code when the error carries no message: a short form for summaries.
std::string ErrorFirstLine(const TargetError& error);
