#include "SourceConnection.h"

#include "source/ClearTextGuard.h"

#include <mysql.h>

#include <algorithm>
#include <thread>

namespace {
constexpr bool SameCode(SourceType::Code name, enum_field_types code) {
    return static_cast<int>(name) == static_cast<int>(code);
}
} // namespace

// The names the conversion uses are the library's own codes.
static_assert(SameCode(SourceType::Decimal, MYSQL_TYPE_DECIMAL));
static_assert(SameCode(SourceType::Tiny, MYSQL_TYPE_TINY));
static_assert(SameCode(SourceType::Short, MYSQL_TYPE_SHORT));
static_assert(SameCode(SourceType::Long, MYSQL_TYPE_LONG));
static_assert(SameCode(SourceType::Float, MYSQL_TYPE_FLOAT));
static_assert(SameCode(SourceType::Double, MYSQL_TYPE_DOUBLE));
static_assert(SameCode(SourceType::Null, MYSQL_TYPE_NULL));
static_assert(SameCode(SourceType::Timestamp, MYSQL_TYPE_TIMESTAMP));
static_assert(SameCode(SourceType::LongLong, MYSQL_TYPE_LONGLONG));
static_assert(SameCode(SourceType::Int24, MYSQL_TYPE_INT24));
static_assert(SameCode(SourceType::Date, MYSQL_TYPE_DATE));
static_assert(SameCode(SourceType::Time, MYSQL_TYPE_TIME));
static_assert(SameCode(SourceType::DateTime, MYSQL_TYPE_DATETIME));
static_assert(SameCode(SourceType::Year, MYSQL_TYPE_YEAR));
static_assert(SameCode(SourceType::VarChar, MYSQL_TYPE_VARCHAR));
static_assert(SameCode(SourceType::Bit, MYSQL_TYPE_BIT));
static_assert(SameCode(SourceType::NewDecimal, MYSQL_TYPE_NEWDECIMAL));
static_assert(SameCode(SourceType::TinyBlob, MYSQL_TYPE_TINY_BLOB));
static_assert(SameCode(SourceType::MediumBlob, MYSQL_TYPE_MEDIUM_BLOB));
static_assert(SameCode(SourceType::LongBlob, MYSQL_TYPE_LONG_BLOB));
static_assert(SameCode(SourceType::Blob, MYSQL_TYPE_BLOB));
static_assert(SameCode(SourceType::VarString, MYSQL_TYPE_VAR_STRING));
static_assert(SameCode(SourceType::String, MYSQL_TYPE_STRING));
static_assert(kPrimaryKeyFlag == PRI_KEY_FLAG && kUniqueKeyFlag == UNIQUE_KEY_FLAG &&
              kMultipleKeyFlag == MULTIPLE_KEY_FLAG);

namespace {

struct ConnectionCloser {
    void operator()(MYSQL* mysql) const { mysql_close(mysql); }
};

struct ResultFreer {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};

// The ports a MySQL server is looked for on, in this order.
constexpr unsigned int kPorts[] = {3306, 3307, 3308, 3309};

constexpr unsigned int kConnectTimeoutSeconds = 10;
constexpr unsigned int kReadWriteTimeoutSeconds = 60;

// Asks a listing for every name.
constexpr const char* kEveryName = "%";

// The field listing packs the table name, a zero byte and the wildcard into a 128-byte
// buffer: a longer name would be cut, even inside a character, and the listing would
// describe another table or none.
constexpr std::size_t kLongestFieldListingName = 128 - 1 - 1 - 1;

} // namespace

struct SourceConnection::Handle {
    // Shared with the results read from it: the library may look back at the connection
    // when a result is released, so a result keeps it open until the result is gone.
    std::shared_ptr<MYSQL> mysql;

    // What connecting again needs: the server and port that answered, the login, and the
    // database made current.
    std::string server;
    unsigned int port = 0;
    std::string login;
    std::string password;
    std::string database;

    ReconnectPolicy policy;
    bool gone = false;
    std::string lastError;
};

struct SourceResult::Handle {
    // Declared first so that it is released after the result.
    std::shared_ptr<MYSQL> connection;
    std::unique_ptr<MYSQL_RES, ResultFreer> result;
    std::uint32_t rowCount = 0;
    unsigned fieldCount = 0;
};

SourceResult::SourceResult() = default;
SourceResult::SourceResult(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
SourceResult::~SourceResult() = default;
SourceResult::SourceResult(SourceResult&&) noexcept = default;
SourceResult& SourceResult::operator=(SourceResult&&) noexcept = default;

std::uint32_t SourceResult::rowCount() const {
    return m_handle ? m_handle->rowCount : 0;
}

unsigned SourceResult::fieldCount() const {
    return m_handle ? m_handle->fieldCount : 0;
}

namespace {

void ApplyConnectOptions(MYSQL* mysql) {
    // A server that stops answering without closing the connection must not hold the window
    // (connecting) or the conversion worker (reading) forever; a lost read then fails like a
    // lost connection.
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &kConnectTimeoutSeconds);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &kReadWriteTimeoutSeconds);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &kReadWriteTimeoutSeconds);
    // TLS whenever the server offers it. This library refuses a server without TLS only when
    // the certificate is to be verified too, so such a server is still reached in the clear;
    // the certificate is not checked, since most servers' own are self-signed.
    const my_bool useTls = 1;
    mysql_options(mysql, MYSQL_OPT_SSL_ENFORCE, &useTls);
    GuardClearTextPasswords(mysql);
}

} // namespace

SourceConnection::SourceConnection() : m_handle(std::make_unique<Handle>()) {}
SourceConnection::~SourceConnection() = default;

bool SourceConnection::Connect(const std::string& server, const std::string& login,
                               const std::string& password) {
    // The earlier connection is never used again; results still being read keep it until
    // they are released.
    m_handle->mysql.reset();
    MYSQL* mysql = mysql_init(nullptr);
    if (!mysql) {
        return false;
    }
    m_handle->mysql.reset(mysql, ConnectionCloser{});
    m_handle->gone = false;
    m_handle->database.clear();
    for (const unsigned int port : kPorts) {
        // A failed attempt leaves the handle without any of its options.
        ApplyConnectOptions(mysql);
        if (mysql_real_connect(mysql, server.c_str(), login.c_str(), password.c_str(), "", port,
                               nullptr, 0)) {
            m_handle->server = server;
            m_handle->port = port;
            m_handle->login = login;
            m_handle->password = password;
            m_handle->lastError.clear();
            return true;
        }
    }
    m_handle->lastError = mysql_error(mysql);
    return false;
}

namespace {

// The first column of every row of a listing, in the server's order. A listing that failed
// gives no names.
std::vector<std::string> FirstColumn(MYSQL_RES* listing) {
    std::vector<std::string> names;
    if (!listing) {
        return names;
    }
    std::unique_ptr<MYSQL_RES, ResultFreer> owner(listing);
    if (mysql_num_fields(listing) == 0) {
        return names;
    }
    while (MYSQL_ROW row = mysql_fetch_row(listing)) {
        names.emplace_back(row[0] ? row[0] : "");
    }
    return names;
}

} // namespace

namespace {

// The failures that mean the connection itself is gone rather than the statement refused.
bool ConnectionIsGone(MYSQL* mysql) {
    switch (mysql_errno(mysql)) {
    case 1053: // server shutdown in progress
    // The statement in hand when an administrator killed the connection may get this instead
    // of the connection's own error; a read asked for again on a new connection is harmless.
    case 1317: // query execution was interrupted
    case 1927: // connection was killed
    case 2002: // cannot connect through the socket
    case 2003: // cannot connect to the server
    case 2006: // server has gone away
    case 2013: // lost connection during query (a read time-out too)
    case 2055: // lost connection, with the system error
    case 4031: // disconnected for inactivity
        return true;
    default:
        return false;
    }
}

// Waits the delay in short steps, so that an abandoned run does not wait it out.
bool WaitUnlessAbandoned(std::chrono::milliseconds delay, const std::atomic<bool>* abandon) {
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
        if (abandon != nullptr && *abandon) {
            return false;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(50), until - std::chrono::steady_clock::now()));
    }
    return abandon == nullptr || !*abandon;
}

// Runs the operation; when it fails because the connection is gone, connects again as the
// policy says and runs it once more. succeeded tells a result that worked from one that
// failed.
template <typename Operation, typename Succeeded>
auto Resilient(SourceConnection& connection, SourceConnection::Handle& handle, Operation operation,
               Succeeded succeeded) {
    // A server that keeps dropping the connection is not chased for ever.
    constexpr int kRecoveries = 3;
    auto result = operation(false);
    for (int recovery = 0; !succeeded(result) && recovery < kRecoveries; ++recovery) {
        MYSQL* mysql = handle.mysql.get();
        if (mysql == nullptr || !ConnectionIsGone(mysql)) {
            if (mysql != nullptr) {
                handle.lastError = mysql_error(mysql);
            }
            handle.gone = false;
            return result;
        }
        handle.lastError = mysql_error(mysql);
        handle.gone = true;
        const std::vector<std::chrono::milliseconds>& delays = handle.policy.delays;
        bool reconnected = false;
        for (std::size_t attempt = 0; attempt < delays.size() && !reconnected; ++attempt) {
            if (handle.policy.onAttempt) {
                handle.policy.onAttempt(static_cast<int>(attempt + 1),
                                        static_cast<int>(delays.size()));
            }
            if (!WaitUnlessAbandoned(delays[attempt], handle.policy.abandon)) {
                break;
            }
            reconnected = connection.Reconnect();
        }
        if (!reconnected) {
            return result;
        }
        result = operation(true);
    }
    if (succeeded(result)) {
        handle.gone = false;
    }
    return result;
}

} // namespace

bool SourceConnection::Reconnect() {
    Handle& handle = *m_handle;
    if (handle.server.empty() && handle.port == 0) {
        return false;
    }
    MYSQL* mysql = mysql_init(nullptr);
    if (!mysql) {
        return false;
    }
    std::shared_ptr<MYSQL> fresh(mysql, ConnectionCloser{});
    ApplyConnectOptions(mysql);
    if (!mysql_real_connect(mysql, handle.server.c_str(), handle.login.c_str(),
                            handle.password.c_str(), "", handle.port, nullptr, 0)) {
        handle.lastError = mysql_error(mysql);
        return false;
    }
    if (!handle.database.empty()) {
        const std::string use = "USE " + QuoteSourceName(handle.database);
        if (mysql_query(mysql, use.c_str()) != 0) {
            handle.lastError = mysql_error(mysql);
            return false;
        }
    }
    // Results still being read keep the old connection until they are released.
    handle.mysql = std::move(fresh);
    handle.gone = false;
    return true;
}

void SourceConnection::SetReconnectPolicy(ReconnectPolicy policy) {
    m_handle->policy = std::move(policy);
}

bool SourceConnection::ConnectionGone() const {
    return m_handle->gone;
}

std::string SourceConnection::ServerName() const {
    return m_handle->server + ":" + std::to_string(m_handle->port);
}

std::string SourceConnection::LastError() const {
    return m_handle->lastError;
}

std::vector<std::string> SourceConnection::ListDatabases() {
    if (!m_handle->mysql) {
        return {};
    }
    std::vector<std::string> names = FirstColumn(mysql_list_dbs(m_handle->mysql.get(), kEveryName));
    m_handle->gone = names.empty() && ConnectionIsGone(m_handle->mysql.get());
    return names;
}

bool SourceConnection::UseDatabase(const std::string& database) {
    if (Query("USE " + QuoteSourceName(database)) != 0) {
        return false;
    }
    m_handle->database = database;
    return true;
}

std::vector<std::string> SourceConnection::ListTables() {
    if (!m_handle->mysql) {
        return {};
    }
    std::vector<std::string> names =
        FirstColumn(mysql_list_tables(m_handle->mysql.get(), kEveryName));
    m_handle->gone = names.empty() && ConnectionIsGone(m_handle->mysql.get());
    return names;
}

std::optional<SourceResult> SourceConnection::ListFields(const std::string& table) {
    if (!m_handle->mysql) {
        return std::nullopt;
    }
    const auto list = [&](bool) -> MYSQL_RES* {
        MYSQL* mysql = m_handle->mysql.get();
        if (table.size() <= kLongestFieldListingName) {
            return mysql_list_fields(mysql, table.c_str(), kEveryName);
        }
        const std::string noRows = "SELECT * FROM " + QuoteSourceName(table) + " LIMIT 0";
        if (mysql_query(mysql, noRows.c_str()) != 0) {
            return nullptr;
        }
        return mysql_store_result(mysql);
    };
    MYSQL_RES* fields = Resilient(*this, *m_handle, list,
                                  [](const MYSQL_RES* result) { return result != nullptr; });
    if (!fields) {
        return std::nullopt;
    }
    auto handle = std::make_unique<SourceResult::Handle>();
    handle->connection = m_handle->mysql;
    handle->result.reset(fields);
    handle->fieldCount = mysql_num_fields(fields);
    return SourceResult(std::move(handle));
}

std::optional<SourceField> SourceConnection::FetchField(SourceResult& fieldList) {
    if (!fieldList.m_handle || !fieldList.m_handle->result) {
        return std::nullopt;
    }
    const MYSQL_FIELD* field = mysql_fetch_field(fieldList.m_handle->result.get());
    if (!field) {
        return std::nullopt;
    }
    SourceField description;
    description.originalName = field->org_name ? field->org_name : "";
    description.type = static_cast<int>(field->type);
    description.length = static_cast<std::uint32_t>(field->length);
    description.flags = field->flags;
    description.charsetNumber = field->charsetnr;
    return description;
}

int SourceConnection::Query(const std::string& statement) {
    if (!m_handle->mysql) {
        return 1;
    }
    // A query sent again after its connection was lost is the same query.
    m_lastStatement = statement;
    return Resilient(
        *this, *m_handle,
        [&](bool) { return mysql_query(m_handle->mysql.get(), statement.c_str()); },
        [](int status) { return status == 0; });
}

std::optional<SourceResult> SourceConnection::StoreResult() {
    if (!m_handle->mysql) {
        return std::nullopt;
    }
    // A result that broke off is asked for again from the start, on a new connection.
    const auto store = [&](bool again) -> MYSQL_RES* {
        MYSQL* mysql = m_handle->mysql.get();
        if (again && mysql_query(mysql, m_lastStatement.c_str()) != 0) {
            return nullptr;
        }
        return mysql_store_result(mysql);
    };
    MYSQL_RES* stored = Resilient(*this, *m_handle, store,
                                  [](const MYSQL_RES* result) { return result != nullptr; });
    if (!stored) {
        return std::nullopt;
    }
    auto handle = std::make_unique<SourceResult::Handle>();
    handle->connection = m_handle->mysql;
    handle->result.reset(stored);
    handle->rowCount = static_cast<std::uint32_t>(mysql_num_rows(stored));
    handle->fieldCount = mysql_num_fields(stored);
    return SourceResult(std::move(handle));
}

SourceRow SourceConnection::FetchRow(SourceResult& result) {
    if (!result.m_handle || !result.m_handle->result) {
        return {};
    }
    MYSQL_RES* stored = result.m_handle->result.get();
    MYSQL_ROW row = mysql_fetch_row(stored);
    if (!row) {
        return {};
    }
    return SourceRow(row, mysql_fetch_lengths(stored), result.m_handle->fieldCount);
}

void SourceConnection::FreeResult(SourceResult& result) {
    result.m_handle.reset();
}

std::string QuoteSourceName(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '`';
    for (const char c : name) {
        if (c == '`') {
            quoted += '`';
        }
        quoted += c;
    }
    quoted += '`';
    return quoted;
}
