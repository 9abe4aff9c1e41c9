#include "TargetConnection.h"

#include "target/OciLibrary.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <utility>

namespace {

// Every error text names our Oracle layer as its source.
constexpr const char* kSourceName = "Tabwright Oracle Access";

constexpr oci::sword kNoData = 100;

std::string SystemMessageFor(std::int32_t code) {
    switch (code) {
    case kStatementFailedCode:
        return "IDispatch error #3092";
    case kLogonFailedCode:
        return "Unspecified error";
    case kNoClientCode:
        return "Invalid pointer";
    default:
        return "Unknown error";
    }
}

TargetError MakeError(std::int32_t code, std::string description, int oracleErrorNumber = 0) {
    TargetError error;
    error.code = code;
    error.source = kSourceName;
    error.description = std::move(description);
    error.systemMessage = SystemMessageFor(code);
    error.oracleErrorNumber = oracleErrorNumber;
    return error;
}

bool Succeeded(oci::sword status) {
    // A warning such as an expiring password still means the call did its work.
    return status == oci::kSuccess || status == oci::kSuccessWithInfo;
}

std::string TrimTrailingSpace(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n\v\f");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Oracle's own message for a failed call, read from the handle the call reported into.
TargetError OracleError(const OciLibrary& library, void* handle, oci::ub4 handleType,
                        oci::sword status, std::int32_t code) {
    if (status == oci::kInvalidHandle || handle == nullptr) {
        return MakeError(code, "The Oracle client reported an invalid handle (status " +
                                   std::to_string(status) + ").");
    }
    oci::sb4 number = 0;
    unsigned char buffer[oci::kErrorBufferSize] = {};
    const oci::sword got =
        library.errorGet(handle, 1, nullptr, &number, buffer, oci::kErrorBufferSize, handleType);
    if (!Succeeded(got)) {
        return MakeError(code, "The Oracle call failed with status " + std::to_string(status) +
                                   " and left no error record.");
    }
    buffer[oci::kErrorBufferSize - 1] = '\0';
    return MakeError(code, TrimTrailingSpace(reinterpret_cast<const char*>(buffer)),
                     static_cast<int>(number));
}

oci::ub4 ByteLength(const std::string& text) {
    return static_cast<oci::ub4>(text.size());
}

const oci::OraText* OraText(const std::string& text) {
    return reinterpret_cast<const oci::OraText*>(text.data());
}

struct EnvFree {
    const OciLibrary* library;
    void operator()(oci::Env* env) const { library->handleFree(env, oci::kHandleEnv); }
};

struct ErrorFree {
    const OciLibrary* library;
    void operator()(oci::Error* error) const { library->handleFree(error, oci::kHandleError); }
};

struct Logoff {
    const OciLibrary* library;
    oci::Error* error;
    void operator()(oci::SvcCtx* service) const { library->logoff(service, error); }
};

struct StmtRelease {
    const OciLibrary* library;
    oci::Error* error;
    void operator()(oci::Stmt* stmt) const {
        library->stmtRelease(stmt, error, nullptr, 0, oci::kDefault);
    }
};

} // namespace

// One logged-on session on the connection's client library. Members are released in reverse
// order: logoff, then the error handle, then the environment.
struct TargetConnection::Session {
    const OciLibrary* library = nullptr;
    std::unique_ptr<oci::Env, EnvFree> env;
    std::unique_ptr<oci::Error, ErrorFree> error;
    std::unique_ptr<oci::SvcCtx, Logoff> service;
};

TargetConnection::TargetConnection() = default;
TargetConnection::~TargetConnection() = default;

void TargetConnection::Open(const std::string& service, const std::string& user,
                            const std::string& password) {
    std::lock_guard lock(m_mutex);
    // The earlier session goes first, whether or not the new logon succeeds.
    m_session.reset();

    if (!m_library) {
        std::string failure;
        m_library = OciLibrary::Load(failure);
        if (!m_library) {
            throw MakeError(kNoClientCode, failure);
        }
    }
    const OciLibrary* library = m_library.get();

    auto session = std::make_unique<Session>();
    session->library = library;

    oci::Env* env = nullptr;
    const oci::sword envStatus =
        library->envNlsCreate(&env, oci::kThreaded, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                              oci::kCharsetAl32Utf8, oci::kCharsetAl32Utf8);
    session->env = std::unique_ptr<oci::Env, EnvFree>(env, EnvFree{library});
    if (!Succeeded(envStatus) || env == nullptr) {
        if (env != nullptr) {
            throw OracleError(*library, env, oci::kHandleEnv, envStatus, kNoClientCode);
        }
        throw MakeError(kNoClientCode, "The Oracle client library " + library->location +
                                           " created no environment (status " +
                                           std::to_string(envStatus) + ").");
    }

    void* error = nullptr;
    const oci::sword errorStatus = library->handleAlloc(env, &error, oci::kHandleError, 0, nullptr);
    if (!Succeeded(errorStatus) || error == nullptr) {
        throw OracleError(*library, env, oci::kHandleEnv, errorStatus, kNoClientCode);
    }
    session->error =
        std::unique_ptr<oci::Error, ErrorFree>(static_cast<oci::Error*>(error), ErrorFree{library});

    // User and password go to the logon as they were typed; nothing is parsed out of the
    // connection string, so any character may appear in them.
    oci::SvcCtx* serviceContext = nullptr;
    const oci::sword logonStatus =
        library->logon2(env, session->error.get(), &serviceContext, OraText(user), ByteLength(user),
                        OraText(password), ByteLength(password), OraText(service),
                        ByteLength(service), oci::kDefault);
    if (!Succeeded(logonStatus) || serviceContext == nullptr) {
        throw OracleError(*library, session->error.get(), oci::kHandleError, logonStatus,
                          kLogonFailedCode);
    }
    session->service =
        std::unique_ptr<oci::SvcCtx, Logoff>(serviceContext, Logoff{library, session->error.get()});
    m_session = std::move(session);
}

void TargetConnection::Execute(const std::string& statement) {
    std::lock_guard lock(m_mutex);
    if (!m_session) {
        throw MakeError(kNoClientCode, "The Oracle connection is not open.");
    }
    const OciLibrary& library = *m_session->library;
    oci::Error* error = m_session->error.get();
    oci::SvcCtx* service = m_session->service.get();

    // The error is read before the statement is released, so the release cannot overwrite it.
    auto fail = [&](oci::sword status) {
        return OracleError(library, error, oci::kHandleError, status, kStatementFailedCode);
    };

    oci::Stmt* rawStmt = nullptr;
    const oci::sword prepared =
        library.stmtPrepare2(service, &rawStmt, error, OraText(statement), ByteLength(statement),
                             nullptr, 0, oci::kNativeSyntax, oci::kDefault);
    // Only a successful prepare hands out a statement; whatever a failed one left in the
    // pointer is not ours to release.
    if (!Succeeded(prepared) || rawStmt == nullptr) {
        throw fail(prepared);
    }
    std::unique_ptr<oci::Stmt, StmtRelease> stmt(rawStmt, StmtRelease{&library, error});

    // A query runs with no rows fetched (nothing is defined to receive them); every other
    // statement runs once.
    oci::ub2 type = 0;
    const oci::sword typed =
        library.attrGet(stmt.get(), oci::kHandleStmt, &type, nullptr, oci::kAttrStmtType, error);
    if (!Succeeded(typed)) {
        throw fail(typed);
    }
    const oci::ub4 iterations = type == oci::kStmtSelect ? 0 : 1;

    const oci::sword executed = library.stmtExecute(service, stmt.get(), error, iterations, 0,
                                                    nullptr, nullptr, oci::kDefault);
    if (!Succeeded(executed) && executed != kNoData) {
        throw fail(executed);
    }
}

std::string TargetConnection::ErrorText(const TargetError& error) {
    const std::string absent = "(null)";
    return "\n" + error.source.value_or(absent) + " Error: " + std::to_string(error.code) + "\r\n" +
           error.description.value_or(absent) + "\r\n" + error.systemMessage + "\r\n";
}

std::string BuildConnectionString(const std::string& service, const std::string& user,
                                  const std::string& password) {
    return "Provider=MSDAORA.1;Data Source=" + service + ";Database=" + user + ";User ID=" + user +
           ";Password=" + password + ",";
}

ConnectErrorClass ClassifyConnectError(const std::string& errorText, int oracleErrorNumber) {
    if (errorText.find("could not") != std::string::npos) {
        return ConnectErrorClass::BadServiceName;
    }
    if (errorText.find("invalid username/password") != std::string::npos) {
        return ConnectErrorClass::BadCredentials;
    }
    // Oracle 23ai rewords these messages and other languages translate them; the number stays.
    switch (oracleErrorNumber) {
    case 12154: // the connect identifier cannot be resolved
    case 12514: // the listener knows no such service
    case 12505: // the listener knows no such SID
        return ConnectErrorClass::BadServiceName;
    case 1017:
        return ConnectErrorClass::BadCredentials;
    default:
        return ConnectErrorClass::Unavailable;
    }
}

bool ErrorReports(const TargetError& error, std::string_view phrase, int oracleErrorNumber) {
    if (oracleErrorNumber != 0 && error.oracleErrorNumber == oracleErrorNumber) {
        return true;
    }
    return !phrase.empty() && TargetConnection::ErrorText(error).find(phrase) != std::string::npos;
}

bool SessionIsGone(const TargetError& error) {
    switch (error.oracleErrorNumber) {
    case 28:   // your session has been killed
    case 1012: // not logged on
    case 1033: // initialization or shutdown in progress
    case 1034: // ORACLE not available
    case 1089: // immediate shutdown in progress
    case 1092: // ORACLE instance terminated
    case 3113: // end-of-file on communication channel
    case 3114: // not connected to ORACLE
    case 3135: // connection lost contact
        return true;
    default:
        return false;
    }
}

std::string ErrorFirstLine(const TargetError& error) {
    if (error.description) {
        std::string_view text = *error.description;
        while (!text.empty() && (text.front() == '\n' || text.front() == '\r'))
            text.remove_prefix(1);
        text = text.substr(0, text.find_first_of("\r\n"));
        if (!text.empty())
            return std::string(text);
    }
    if (error.oracleErrorNumber != 0) {
        char number[16];
        std::snprintf(number, sizeof number, "ORA-%05d", error.oracleErrorNumber);
        return number;
    }
    return "error " + std::to_string(error.code);
}
