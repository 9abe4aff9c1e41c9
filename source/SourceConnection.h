#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The client library's field-type codes (enum_field_types) that the conversion tells apart.
namespace SourceType {
enum Code : int {
    Decimal = 0,
    Tiny = 1,
    Short = 2,
    Long = 3,
    Float = 4,
    Double = 5,
    Null = 6,
    Timestamp = 7,
    LongLong = 8,
    Int24 = 9,
    Date = 10,
    Time = 11,
    DateTime = 12,
    Year = 13,
    VarChar = 15,
    Bit = 16,
    NewDecimal = 246,
    TinyBlob = 249,
    MediumBlob = 250,
    LongBlob = 251,
    Blob = 252,
    VarString = 253,
    String = 254,
};
} // namespace SourceType

// The character-set number of binary data: BLOB, BINARY, VARBINARY, and numbers and dates.
inline constexpr std::uint32_t kBinaryCharsetNumber = 63;

// One column description of a MySQL field list, with the attributes the conversion reads.
struct SourceField {
    std::string originalName; // the field's original column name (org_name)
    int type = 0;             // the client library's field-type code
    std::uint32_t length = 0; // display length in bytes
    std::uint32_t flags = 0;  // 2 primary key, 4 unique key, 8 multiple key
    // 63 for binary and numeric columns. Text columns are described in the connection's
    // result character set, not their own: utf8mb4_general_ci (45) with the client library's
    // default, and their length then counts four bytes per character.
    std::uint32_t charsetNumber = 0;
};

// The flag masks of SourceField::flags that the key clause reads.
inline constexpr std::uint32_t kPrimaryKeyFlag = 2;
inline constexpr std::uint32_t kUniqueKeyFlag = 4;
inline constexpr std::uint32_t kMultipleKeyFlag = 8;

// One row of a result: entry i is the value of column i, zero-terminated, or nullptr for SQL
// NULL; value(i) gives all its bytes, zero bytes included. Valid until the next FetchRow on
// the same result or its release.
class SourceRow {
public:
    SourceRow() = default;
    SourceRow(char** values, const unsigned long* lengths, unsigned fieldCount)
        : m_values(values), m_lengths(lengths), m_fieldCount(fieldCount) {}
    explicit operator bool() const { return m_values != nullptr; }
    const char* operator[](unsigned column) const { return m_values[column]; }
    bool isNull(unsigned column) const { return m_values[column] == nullptr; }
    std::string_view value(unsigned column) const {
        if (m_values[column] == nullptr)
            return {};
        return {m_values[column], m_lengths ? m_lengths[column] : std::strlen(m_values[column])};
    }
    unsigned fieldCount() const { return m_fieldCount; }

private:
    char** m_values = nullptr;
    const unsigned long* m_lengths = nullptr;
    unsigned m_fieldCount = 0;
};

// The result of one listing or query, read front to back once. Owns the library's result
// and releases it when destroyed or passed to SourceConnection::FreeResult. It stays
// readable after a later Connect has replaced the connection it came from.
class SourceResult {
public:
    SourceResult();
    ~SourceResult();
    SourceResult(SourceResult&&) noexcept;
    SourceResult& operator=(SourceResult&&) noexcept;
    SourceResult(const SourceResult&) = delete;
    SourceResult& operator=(const SourceResult&) = delete;

    std::uint32_t rowCount() const; // truncated to 32 bits, as the copy counts rows
    unsigned fieldCount() const;

    struct Handle;

private:
    friend class SourceConnection;
    explicit SourceResult(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

// How a connection that is lost in the middle of work is made again: one attempt after each
// delay, each announced first. Without delays nothing is tried.
struct ReconnectPolicy {
    std::vector<std::chrono::milliseconds> delays;
    // Before the wait for an attempt: its number (from 1) and the number of attempts.
    std::function<void(int attempt, int attempts)> onAttempt;
    // Set by another thread to give up waiting at once.
    const std::atomic<bool>* abandon = nullptr;
};

// The program's one connection to the MySQL server being converted. The window thread
// connects and lists the catalog; the conversion worker reads fields and rows afterwards,
// never at the same time.
class SourceConnection {
public:
    SourceConnection();
    virtual ~SourceConnection();
    SourceConnection(const SourceConnection&) = delete;
    SourceConnection& operator=(const SourceConnection&) = delete;

    // Tries ports 3306, 3307, 3308 and 3309 in turn; true when one of them connects.
    bool Connect(const std::string& server, const std::string& login, const std::string& password);

    // One attempt, at once, to connect again to the server and port that answered, with the
    // same login and password (held in memory only), the same database made current.
    bool Reconnect();
    // While set, an operation that finds the connection gone (the server gone away, the
    // connection lost during a query or timed out) connects again as the policy says and is
    // done once more, so that the caller never sees the loss.
    void SetReconnectPolicy(ReconnectPolicy policy);
    // True when the latest failed operation failed because the connection is gone and it
    // could not be made again; false after any success.
    bool ConnectionGone() const;
    // The server and port that answered, as "host:port", and the library's text of the
    // latest failure.
    std::string ServerName() const;
    std::string LastError() const;

    std::vector<std::string> ListDatabases();
    // False when the server refuses to make the database current; the earlier one then
    // stays current.
    bool UseDatabase(const std::string& database);
    std::vector<std::string> ListTables();

    // The reading operations are virtual so that a caller can watch them (a timing wrapper,
    // say).

    // The table's column descriptions, or nothing when the server refuses. Names too long
    // for the library's field listing are described by a query that returns no rows, which
    // gives the same descriptions.
    virtual std::optional<SourceResult> ListFields(const std::string& table);
    virtual std::optional<SourceField> FetchField(SourceResult& fieldList);

    // 0 on success, non-zero on failure.
    virtual int Query(const std::string& statement);
    // The whole result of the last query, or nothing when it cannot be stored.
    virtual std::optional<SourceResult> StoreResult();
    virtual SourceRow FetchRow(SourceResult& result);
    virtual void FreeResult(SourceResult& result);

    struct Handle;

private:
    std::unique_ptr<Handle> m_handle;
    std::string m_lastStatement;
};

// A MySQL name between backquotes, a backquote inside it doubled, so that no name can end
// the quoted part early.
std::string QuoteSourceName(std::string_view name);
