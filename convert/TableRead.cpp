#include "TableRead.h"

#include "convert/ConversionRun.h"
#include "convert/ValueRendering.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string_view>
#include <unistd.h>

namespace {

// The bytes of a text written so that no quote, backslash or character set can change what
// the server reads: a hexadecimal literal.
std::string HexLiteral(std::string_view bytes) {
    std::string literal = "X'";
    literal.reserve(bytes.size() * 2 + 3);
    AppendHex(literal, bytes);
    literal += '\'';
    return literal;
}

// A name as a text literal the server compares with its catalog's names.
std::string NameLiteral(std::string_view name) {
    return "_utf8mb4 " + HexLiteral(name);
}

bool IsIdentifierWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool OnlyCharacters(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// "-12.50", as the server writes integers and decimals.
bool IsDecimalNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    return OnlyCharacters(whole, "0123456789") && OnlyCharacters(fraction, "0123456789");
}

// The key columns' kinds by the catalog's DATA_TYPE; nothing for a type whose values do not
// compare exactly or not in the order the server sorts them by.
std::optional<KeyColumn::Literal> LiteralKind(std::string_view dataType) {
    static const std::map<std::string_view, KeyColumn::Literal> kKinds = {
        {"tinyint", KeyColumn::Literal::Number},    {"smallint", KeyColumn::Literal::Number},
        {"mediumint", KeyColumn::Literal::Number},  {"int", KeyColumn::Literal::Number},
        {"bigint", KeyColumn::Literal::Number},     {"decimal", KeyColumn::Literal::Number},
        {"year", KeyColumn::Literal::Number},       {"date", KeyColumn::Literal::Temporal},
        {"datetime", KeyColumn::Literal::Temporal}, {"time", KeyColumn::Literal::Temporal},
        {"char", KeyColumn::Literal::Text},         {"varchar", KeyColumn::Literal::Text},
        {"binary", KeyColumn::Literal::Binary},     {"varbinary", KeyColumn::Literal::Binary},
    };
    const auto kind = kKinds.find(dataType);
    if (kind == kKinds.end())
        return std::nullopt;
    return kind->second;
}

// Every row of a query's result as texts (NULL as nothing); nothing when the query fails.
std::optional<std::vector<std::vector<std::optional<std::string>>>>
QueryRows(SourceConnection& source, const std::string& statement) {
    std::optional<SourceResult> result;
    if (source.Query(statement) == 0)
        result = source.StoreResult();
    if (!result) {
        // A catalog that cannot be asked because MySQL is gone is no reason to read whole.
        if (source.ConnectionGone())
            throw SourceConnectionLost{};
        return std::nullopt;
    }
    std::vector<std::vector<std::optional<std::string>>> rows;
    while (SourceRow row = source.FetchRow(*result)) {
        auto& values = rows.emplace_back();
        for (unsigned column = 0; column < row.fieldCount(); ++column) {
            if (row.isNull(column))
                values.emplace_back();
            else
                values.emplace_back(std::string(row.value(column)));
        }
    }
    return rows;
}

std::optional<std::uint64_t> ParseCount(const std::optional<std::string>& text) {
    if (!text || !OnlyCharacters(*text, "0123456789"))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : *text) {
        if (value > (UINT64_MAX - 9) / 10)
            return UINT64_MAX;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The columns of the key the table is read by, in key order, or nothing.
std::vector<KeyColumn> ChooseKey(SourceConnection& source, const std::string& table) {
    const auto keyRows = QueryRows(
        source, "SELECT s.TABLE_NAME, s.INDEX_NAME, s.COLUMN_NAME, s.SUB_PART, c.IS_NULLABLE, "
                "c.DATA_TYPE FROM information_schema.STATISTICS s JOIN "
                "information_schema.COLUMNS c ON c.TABLE_SCHEMA = s.TABLE_SCHEMA AND "
                "c.TABLE_NAME = s.TABLE_NAME AND c.COLUMN_NAME = s.COLUMN_NAME WHERE "
                "s.TABLE_SCHEMA = DATABASE() AND s.TABLE_NAME = " +
                    NameLiteral(table) +
                    " AND s.NON_UNIQUE = 0 ORDER BY s.INDEX_NAME, s.SEQ_IN_INDEX");
    if (!keyRows)
        return {};

    // The catalog compares names without regard to case; the server's tables do not.
    std::map<std::string, std::vector<KeyColumn>> keys;
    std::vector<std::string> unusable;
    for (const auto& row : *keyRows) {
        if (row.size() < 6 || !row[0] || *row[0] != table || !row[1] || !row[2])
            continue;
        const std::string& index = *row[1];
        const std::optional<KeyColumn::Literal> kind = row[5] ? LiteralKind(*row[5]) : std::nullopt;
        if (row[3] || !row[4] || *row[4] != "NO" || !kind) {
            unusable.push_back(index);
            continue;
        }
        keys[index].push_back({*row[2], 0, *kind});
    }
    for (const std::string& index : unusable)
        keys.erase(index);
    if (keys.empty())
        return {};
    // The primary key first; otherwise the unique keys in the order of their names.
    std::vector<KeyColumn> key = keys.contains("PRIMARY") ? keys["PRIMARY"] : keys.begin()->second;

    // Where each key column stands in SELECT *.
    std::optional<SourceResult> fields = source.ListFields(table);
    if (!fields) {
        if (source.ConnectionGone())
            throw SourceConnectionLost{};
        return {};
    }
    std::vector<std::string> columns;
    while (std::optional<SourceField> field = source.FetchField(*fields))
        columns.push_back(field->originalName);
    for (KeyColumn& column : key) {
        const auto at = std::find(columns.begin(), columns.end(), column.name);
        if (at == columns.end())
            return {};
        column.position = static_cast<unsigned>(at - columns.begin());
    }
    return key;
}

} // namespace

ReadPlan PlanTableRead(SourceConnection& source, const std::string& table) {
    ReadPlan plan;
    if (const auto charset = QueryRows(source, "SELECT @@character_set_results");
        charset && charset->size() == 1 && !charset->front().empty() && charset->front()[0] &&
        IsIdentifierWord(*charset->front()[0])) {
        plan.resultCharset = *charset->front()[0];
    }
    plan.key = ChooseKey(source, table);
    const bool textKey = std::any_of(plan.key.begin(), plan.key.end(), [](const KeyColumn& c) {
        return c.literal == KeyColumn::Literal::Text;
    });
    // Without the character set of the results a text key value cannot be written back.
    if (textKey && plan.resultCharset.empty())
        plan.key.clear();

    if (const auto estimate =
            QueryRows(source, "SELECT TABLE_NAME, TABLE_TYPE, TABLE_ROWS, DATA_LENGTH FROM "
                              "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                              "TABLE_NAME = " +
                                  NameLiteral(table))) {
        for (const auto& row : *estimate) {
            if (row.size() < 4 || !row[0] || *row[0] != table || !row[1] || *row[1] == "VIEW")
                continue;
            plan.estimatedRows = ParseCount(row[2]);
            plan.estimatedBytes = ParseCount(row[3]);
        }
    }
    return plan;
}

std::uint64_t MemoryForWholeRead(const ReadPlan& plan) {
    // A stored result takes about 1.4 times the table's value bytes, and a row's pointers and
    // lengths besides.
    const std::uint64_t bytes = plan.estimatedBytes.value_or(0);
    const std::uint64_t rows = plan.estimatedRows.value_or(0);
    return bytes + bytes / 5 * 2 + rows * 32;
}

std::uint64_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:")
            return kilobytes * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

namespace {

std::string KeyValueLiteral(const KeyColumn& column, const std::string& value,
                            const std::string& resultCharset) {
    switch (column.literal) {
    case KeyColumn::Literal::Number:
        if (IsDecimalNumber(value))
            return value;
        break;
    case KeyColumn::Literal::Temporal:
        if (OnlyCharacters(value, "0123456789-:. "))
            return '\'' + value + '\'';
        break;
    case KeyColumn::Literal::Binary:
        return HexLiteral(value);
    case KeyColumn::Literal::Text:
        break;
    }
    // Text in the character set it came in, so that the column's own collation compares it.
    return '_' + resultCharset + ' ' + HexLiteral(value);
}

} // namespace

std::string ChunkQuery(const std::string& table, const ReadPlan& plan,
                       const std::vector<std::string>& lastKey, std::size_t rowLimit) {
    std::string query = "SELECT * FROM " + QuoteSourceName(table);
    if (!lastKey.empty()) {
        // (k1 > v1) OR (k1 = v1 AND k2 > v2) ...: a range on the key, which the row
        // constructor form is not.
        query += " WHERE ";
        for (std::size_t disjunct = 0; disjunct < plan.key.size(); ++disjunct) {
            if (disjunct > 0)
                query += " OR ";
            query += '(';
            for (std::size_t i = 0; i <= disjunct; ++i) {
                const KeyColumn& column = plan.key[i];
                if (i > 0)
                    query += " AND ";
                query += QuoteSourceName(column.name);
                query += i < disjunct ? " = " : " > ";
                query += KeyValueLiteral(column, lastKey[i], plan.resultCharset);
            }
            query += ')';
        }
    }
    query += " ORDER BY ";
    for (std::size_t i = 0; i < plan.key.size(); ++i) {
        if (i > 0)
            query += ", ";
        query += QuoteSourceName(plan.key[i].name);
    }
    query += " LIMIT " + std::to_string(rowLimit);
    return query;
}

TableReader::TableReader(SourceConnection& source, std::string table, ReadPlan plan,
                         ReadLimits limits)
    : m_source(source), m_table(std::move(table)), m_plan(std::move(plan)), m_limits(limits) {
    m_limits.chunkRows = std::max<std::size_t>(m_limits.chunkRows, 1);
    m_limits.chunkBytes = std::max<std::size_t>(m_limits.chunkBytes, 1);
    // The first chunk is sized by the server's estimate of a row; later ones by what the
    // chunks before them held.
    m_chunkLimit = m_limits.chunkRows;
    if (m_plan.estimatedRows && m_plan.estimatedBytes && *m_plan.estimatedRows > 0) {
        const std::uint64_t rowBytes =
            std::max<std::uint64_t>(*m_plan.estimatedBytes / *m_plan.estimatedRows, 1);
        m_chunkLimit = static_cast<std::size_t>(
            std::clamp<std::uint64_t>(m_limits.chunkBytes / rowBytes, 1, m_limits.chunkRows));
    }
}

TableReader::Status TableReader::ReadChunk(bool first) {
    m_result.reset();
    if (!first && m_chunkRowsSeen > 0) {
        const std::uint64_t rowBytes =
            std::max<std::uint64_t>(m_chunkBytesSeen / m_chunkRowsSeen, 1);
        m_chunkLimit = static_cast<std::size_t>(
            std::clamp<std::uint64_t>(m_limits.chunkBytes / rowBytes, 1, m_limits.chunkRows));
    }
    m_chunkRowsSeen = 0;
    m_chunkBytesSeen = 0;
    const std::string statement = Chunked() ? ChunkQuery(m_table, m_plan, m_lastKey, m_chunkLimit)
                                            : "SELECT * FROM " + QuoteSourceName(m_table);
    if (m_source.Query(statement) != 0)
        return first ? Status::QueryRefused : Status::ReadCut;
    m_result = m_source.StoreResult();
    if (!m_result)
        return Status::ReadCut;
    const std::int64_t rows = m_result->rowCount();
    m_rowsRead += rows;
    m_rowsInHand = rows;
    m_fieldCount = m_result->fieldCount();
    m_lastChunk = !Chunked() || static_cast<std::size_t>(rows) < m_chunkLimit;
    return Status::Row;
}

TableReader::Status TableReader::Next(SourceRow& row) {
    if (!m_started) {
        m_started = true;
        if (const Status status = ReadChunk(true); status != Status::Row)
            return status;
    }
    while (true) {
        if (m_result) {
            row = m_source.FetchRow(*m_result);
            if (row) {
                --m_rowsInHand;
                if (Chunked()) {
                    m_lastKey.resize(m_plan.key.size());
                    for (std::size_t i = 0; i < m_plan.key.size(); ++i)
                        m_lastKey[i].assign(row.value(m_plan.key[i].position));
                    for (unsigned column = 0; column < row.fieldCount(); ++column)
                        m_chunkBytesSeen += row.value(column).size();
                    ++m_chunkRowsSeen;
                }
                return Status::Row;
            }
        }
        if (m_lastChunk) {
            m_result.reset();
            return Status::End;
        }
        if (const Status status = ReadChunk(false); status != Status::Row)
            return status;
    }
}
