#pragma once

#include "source/SourceConnection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How much of a table one read may hold, and how much memory the machine offers for a table
// that can only be read whole.
struct ReadLimits {
    std::size_t chunkRows = 5000;
    std::size_t chunkBytes = 8u << 20;
    // 0: what the system reports as available when the table is planned.
    std::uint64_t memoryAvailable = 0;
};

// One column of the key a table is read by, in key order.
struct KeyColumn {
    std::string name;
    unsigned position = 0; // in the table's column order, which SELECT * keeps
    // How its last value is written back into the next chunk's condition.
    enum class Literal { Number, Temporal, Text, Binary } literal = Literal::Text;
};

// How a table's rows are read: in key order a chunk at a time when it has a usable key, else
// in one stored read as a whole.
struct ReadPlan {
    std::vector<KeyColumn> key; // empty: read whole
    // The character set the server sends text in, which a text key value is written back in.
    std::string resultCharset;
    // The server's estimate of the table, for a read as a whole; nothing for a view or when
    // the server gives none.
    std::optional<std::uint64_t> estimatedRows;
    std::optional<std::uint64_t> estimatedBytes;
};

// A PRIMARY KEY, or else the first UNIQUE key whose columns are all NOT NULL, whose columns all
// compare exactly and in the order the server sorts them: integers, decimals, dates, times
// and texts and binary strings compared whole. Floating-point, ENUM, SET, BIT and TIMESTAMP
// columns and keys on a column prefix are not used.
ReadPlan PlanTableRead(SourceConnection& source, const std::string& table);

// The memory a read as a whole is estimated to need, from the server's estimate of the table.
std::uint64_t MemoryForWholeRead(const ReadPlan& plan);
// What the system reports as available, or 0 when it reports nothing.
std::uint64_t AvailableMemory();

// The statement that reads the chunk after the key values given (none: the first chunk).
std::string ChunkQuery(const std::string& table, const ReadPlan& plan,
                       const std::vector<std::string>& lastKey, std::size_t rowLimit);

// The rows of one table, front to back, whichever way the plan reads them. Each row stays
// valid until the next call of Next.
class TableReader {
public:
    TableReader(SourceConnection& source, std::string table, ReadPlan plan, ReadLimits limits);

    enum class Status {
        Row,
        End,
        QueryRefused, // the first read was refused
        ReadCut,      // MySQL stopped giving rows part-way
    };
    Status Next(SourceRow& row);

    unsigned FieldCount() const { return m_fieldCount; }
    // Rows handed out so far plus those stored and not yet handed out.
    std::int64_t RowsRead() const { return m_rowsRead; }
    // Stored rows not yet handed out.
    std::int64_t RowsInHand() const { return m_rowsInHand; }
    bool Chunked() const { return !m_plan.key.empty(); }

private:
    Status ReadChunk(bool first);

    SourceConnection& m_source;
    std::string m_table;
    ReadPlan m_plan;
    ReadLimits m_limits;
    std::optional<SourceResult> m_result;
    std::vector<std::string> m_lastKey;
    std::size_t m_chunkLimit = 0;
    std::size_t m_chunkRowsSeen = 0;
    std::size_t m_chunkBytesSeen = 0;
    bool m_lastChunk = false;
    bool m_started = false;
    unsigned m_fieldCount = 0;
    std::int64_t m_rowsRead = 0;
    std::int64_t m_rowsInHand = 0;
};
