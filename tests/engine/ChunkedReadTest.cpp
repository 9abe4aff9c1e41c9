// Tables read a chunk at a time in key order: every row exactly once whatever the key, the
// source never locked for longer than one short read, and Oracle receiving what it always did.
#include "convert/TableRead.h"
#include "source/SourceConnection.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TestMariaDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing::HasSubstr;
using namespace std::chrono_literals;

// Bytes as the digits of a hexadecimal literal, so that no value needs quoting in the SQL.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0x0F];
    }
    return hex;
}

class ChunkedReadTest : public EngineFixture {
protected:
    // Every row of the table as the reader hands it out.
    std::vector<OracleRow> readWithReader(const std::string& table, std::size_t chunkRows,
                                          bool* chunked = nullptr) {
        SourceConnection& source = m_context->Source();
        ReadPlan plan = PlanTableRead(source, table);
        if (chunked != nullptr)
            *chunked = !plan.key.empty();
        ReadLimits limits;
        limits.chunkRows = chunkRows;
        TableReader reader(source, table, plan, limits);
        std::vector<OracleRow> rows;
        SourceRow row;
        TableReader::Status status;
        while ((status = reader.Next(row)) == TableReader::Status::Row)
            rows.push_back(rowValues(row));
        EXPECT_EQ(status, TableReader::Status::End);
        EXPECT_EQ(reader.RowsRead(), static_cast<std::int64_t>(rows.size()));
        return rows;
    }

    // The rows of one query, in the server's order.
    std::vector<OracleRow> query(const std::string& statement) {
        SourceConnection& source = m_context->Source();
        std::vector<OracleRow> rows;
        if (source.Query(statement) != 0) {
            ADD_FAILURE() << statement;
            return rows;
        }
        std::optional<SourceResult> result = source.StoreResult();
        if (!result)
            return rows;
        while (SourceRow row = source.FetchRow(*result))
            rows.push_back(rowValues(row));
        return rows;
    }

    static OracleRow rowValues(const SourceRow& row) {
        OracleRow values;
        for (unsigned column = 0; column < row.fieldCount(); ++column) {
            if (row.isNull(column))
                values.emplace_back();
            else
                values.emplace_back(std::string(row.value(column)));
        }
        return values;
    }

    std::size_t chunkQueries() const {
        const std::vector<std::string> queries = sourceQueries();
        return static_cast<std::size_t>(
            std::count_if(queries.begin(), queries.end(), [](const std::string& query) {
                return query.rfind("SELECT * FROM", 0) == 0 &&
                       query.find(" LIMIT ") != std::string::npos;
            }));
    }
};

struct KeysetCase {
    const char* name;
    const char* sql;     // makes and fills table t
    const char* orderBy; // the order the rows must come in
    bool chunked;
};

void PrintTo(const KeysetCase& c, std::ostream* out) {
    *out << c.name;
}

const KeysetCase kKeysetCases[] = {
    {"CompositeIntAndText",
     "CREATE TABLE t (a INT NOT NULL, b VARCHAR(20) NOT NULL, v INT, PRIMARY KEY (a, b));"
     "INSERT INTO t SELECT seq % 3, CONCAT('k', seq), seq FROM seq_1_to_31",
     "a, b", true},
    // Equal first columns fill more than a chunk, so chunk boundaries fall inside them.
    {"BoundaryInsideEqualFirstColumns",
     "CREATE TABLE t (a INT NOT NULL, b INT NOT NULL, PRIMARY KEY (a, b));"
     "INSERT INTO t SELECT 1, seq FROM seq_1_to_10; INSERT INTO t SELECT 2, seq FROM seq_1_to_3",
     "a, b", true},
    {"CaseInsensitiveTextWithQuotesBackslashesAndFourByteCharacters",
     "CREATE TABLE t (k VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci PRIMARY "
     "KEY, v INT);"
     "INSERT INTO t VALUES ('a', 1), ('B', 2), ('c', 3), ('D', 4), ('o''neil', 5),"
     "('back\\\\slash', 6), ('\xF0\x9F\x90\x9F fish', 7), ('\xC3\x9Cn\xC3\xAF', 8), ('', 9),"
     "('\\'\\'', 10), ('--', 11), ('x\\' OR 1=1 --', 12)",
     "k", true},
    {"LatinOneTextKey",
     "CREATE TABLE t (k VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_swedish_ci PRIMARY "
     "KEY);"
     "INSERT INTO t VALUES ('\xC3\xA9t\xC3\xA9'), ('etf'), ('Z'), ('E'), ('a'), ('\xC3\xB6')",
     "k", true},
    {"BinaryAndVarbinaryWithZeroAndFfBytes",
     "CREATE TABLE t (k VARBINARY(4) NOT NULL, b BINARY(2) NOT NULL, PRIMARY KEY (k, b));"
     "INSERT INTO t VALUES (X'00', X'0000'), (X'0000', X'FF00'), (X'FF', X'00FF'), "
     "(X'00FF', X'0001'), (X'61', X'4141'), (X'41', X'6161'), (X'FFFF', X'FFFF'), "
     "(X'', X'0000')",
     "k, b", true},
    {"NegativeZeroAndExtremeIntegers",
     "CREATE TABLE t (k BIGINT PRIMARY KEY);"
     "INSERT INTO t VALUES (-9223372036854775808), (-5), (-1), (0), (1), (5), "
     "(9223372036854775807)",
     "k", true},
    {"UnsignedBigint",
     "CREATE TABLE t (k BIGINT UNSIGNED PRIMARY KEY);"
     "INSERT INTO t VALUES (0), (1), (9223372036854775808), (18446744073709551615)",
     "k", true},
    {"DecimalKeys",
     "CREATE TABLE t (k DECIMAL(30,6) PRIMARY KEY);"
     "INSERT INTO t VALUES (-1.5), (0), (0.000001), (12345678901234.123456), "
     "(12345678901234.123457), (-0.000001)",
     "k", true},
    {"DateAndDatetimeKeys",
     "CREATE TABLE t (d DATE NOT NULL, dt DATETIME(6) NOT NULL, PRIMARY KEY (d, dt));"
     "INSERT INTO t VALUES ('2024-01-01', '2024-01-01 00:00:00.000001'),"
     "('2024-01-01', '2024-01-01 00:00:00'), ('1999-12-31', '2038-01-19 03:14:08.5'),"
     "('0001-01-01', '0001-01-01 00:00:00'), ('9999-12-31', '9999-12-31 23:59:59.999999')",
     "d, dt", true},
    {"TimeKeys",
     "CREATE TABLE t (k TIME PRIMARY KEY);"
     "INSERT INTO t VALUES ('-838:59:59'), ('-00:00:01'), ('00:00:00'), ('12:30:00'), "
     "('838:59:59')",
     "k", true},
    {"UniqueNotNullWithoutPrimaryKey",
     "CREATE TABLE t (v VARCHAR(10), k INT NOT NULL, UNIQUE KEY uk (k));"
     "INSERT INTO t SELECT CONCAT('v', seq), 100 - seq FROM seq_1_to_20",
     "k", true},
    // A NULL cannot be compared past, so such a key is no key to read by.
    {"UniqueNullableIsReadWhole",
     "CREATE TABLE t (k INT UNIQUE, v INT);"
     "INSERT INTO t VALUES (NULL, 1), (NULL, 2), (3, 3), (1, 4)",
     "v", false},
    {"FloatKeyIsReadWhole",
     "CREATE TABLE t (k DOUBLE PRIMARY KEY); INSERT INTO t VALUES (0.1), (0.2), "
     "(0.30000000000000004)",
     "k", false},
    // ENUM keys sort by their number, not their text.
    {"EnumKeyIsReadWhole",
     "CREATE TABLE t (k ENUM('zeta', 'alpha') PRIMARY KEY); INSERT INTO t VALUES ('zeta'), "
     "('alpha')",
     "k", false},
    {"PrefixKeyIsReadWhole",
     "CREATE TABLE t (k VARCHAR(50) NOT NULL, UNIQUE KEY uk (k(3)));"
     "INSERT INTO t VALUES ('abcdef'), ('abd'), ('zzz')",
     "k", false},
    {"KeylessTableIsReadWhole", "CREATE TABLE t (v INT); INSERT INTO t VALUES (3), (1), (2), (1)",
     "v", false},
    {"ViewIsReadWhole",
     "CREATE TABLE base (k INT PRIMARY KEY); INSERT INTO base SELECT seq FROM seq_1_to_9;"
     "CREATE VIEW t AS SELECT k FROM base",
     "k", false},
};

class KeysetCaseTest : public ChunkedReadTest, public testing::WithParamInterface<KeysetCase> {};

// Read two rows a chunk, every row arrives exactly once and in key order.
TEST_P(KeysetCaseTest, EveryRowExactlyOnceInKeyOrder) {
    const KeysetCase& c = GetParam();
    sourceSql(c.sql);
    bool chunked = false;
    const std::vector<OracleRow> read = readWithReader("t", 2, &chunked);
    EXPECT_EQ(chunked, c.chunked);
    const std::vector<OracleRow> expected =
        query(std::string("SELECT * FROM t ORDER BY ") + c.orderBy);
    if (c.chunked) {
        EXPECT_EQ(read, expected);
        EXPECT_GE(chunkQueries(), expected.size() / 2);
    } else {
        EXPECT_EQ(std::multiset<OracleRow>(read.begin(), read.end()),
                  std::multiset<OracleRow>(expected.begin(), expected.end()));
        EXPECT_EQ(chunkQueries(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysetCaseTest, testing::ValuesIn(kKeysetCases),
                         [](const testing::TestParamInfo<KeysetCase>& param) {
                             return std::string(param.param.name);
                         });

// Tables of generated keys: a case-insensitive text, an integer and a binary string, their
// values drawn from a small alphabet of quotes, backslashes, dashes, letters that differ only
// in case or accent, multi-byte characters, zero and 0xFF bytes, so that equal first columns
// and chunk boundaries fall everywhere. Whatever the chunk size, every row arrives exactly
// once and in the server's key order.
TEST_F(ChunkedReadTest, GeneratedKeysArriveExactlyOnceInKeyOrder) {
    const std::vector<std::string> texts = {
        "a", "A", "b", "\xC3\xA9",     "e",  "'",  "\\\\", "--", "\xF0\x9F\x90\x9F",
        "",  " ", "z", "\xE4\xB8\xAD", "''", "a'", "A\\\\"};
    const std::vector<std::string> bytes = {"", "00", "FF", "0000", "00FF", "41", "61", "FF00"};
    std::mt19937 random(20261213);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::string sql = "DROP TABLE IF EXISTS g; CREATE TABLE g (t VARCHAR(20) CHARACTER SET "
                          "utf8mb4 COLLATE utf8mb4_general_ci NOT NULL, n INT NOT NULL, b "
                          "VARBINARY(4) NOT NULL, v INT, PRIMARY KEY (t, n, b));"
                          "INSERT IGNORE INTO g VALUES ";
        const int rows = 1 + static_cast<int>(random() % 60);
        for (int row = 0; row < rows; ++row) {
            if (row > 0)
                sql += ", ";
            sql += "(_utf8mb4 X'" + Hex(texts[random() % texts.size()]) + "', " +
                   std::to_string(static_cast<int>(random() % 5) - 2) + ", X'" +
                   bytes[random() % bytes.size()] + "', " + std::to_string(row) + ")";
        }
        sourceSql(sql);
        const std::vector<OracleRow> expected = query("SELECT * FROM g ORDER BY t, n, b");
        const std::size_t chunk = 1 + random() % 5;
        bool chunked = false;
        EXPECT_EQ(readWithReader("g", chunk, &chunked), expected) << "chunk " << chunk;
        EXPECT_TRUE(chunked);
    }
}

// A table of 0, n, n+1 and 2n rows for chunk size n: each chunk read once, the last one
// known by coming back short, and nothing read twice.
TEST_F(ChunkedReadTest, TablesAroundTheChunkSize) {
    constexpr std::size_t kChunk = 4;
    struct Size {
        std::size_t rows;
        std::size_t chunkQueries;
    };
    for (const Size size :
         {Size{0, 1}, Size{kChunk, 2}, Size{kChunk + 1, 2}, Size{2 * kChunk, 3}}) {
        SCOPED_TRACE(size.rows);
        sourceSql("DROP TABLE IF EXISTS t; CREATE TABLE t (k INT PRIMARY KEY);");
        if (size.rows > 0)
            sourceSql("INSERT INTO t SELECT seq FROM seq_1_to_" + std::to_string(size.rows));
        const std::size_t before = chunkQueries();
        const std::vector<OracleRow> read = readWithReader("t", kChunk);
        EXPECT_EQ(read.size(), size.rows);
        EXPECT_EQ(chunkQueries() - before, size.chunkQueries);
    }
}

// A chunk holds about so many bytes: a table of one-megabyte texts is read a few rows at a
// time, not the row count's worth.
TEST_F(ChunkedReadTest, ChunksOfLargeRowsStayBounded) {
    sourceSql("CREATE TABLE t (k INT PRIMARY KEY, body LONGTEXT);"
              "INSERT INTO t SELECT seq, REPEAT('x', 1048576) FROM seq_1_to_12; ANALYZE TABLE t");
    SourceConnection& source = m_context->Source();
    ReadLimits limits;
    limits.chunkRows = 1000;
    limits.chunkBytes = 3u << 20;
    TableReader reader(source, "t", PlanTableRead(source, "t"), limits);
    SourceRow row;
    std::int64_t rows = 0;
    std::int64_t mostInHand = 0;
    while (reader.Next(row) == TableReader::Status::Row) {
        ++rows;
        mostInHand = std::max(mostInHand, reader.RowsInHand() + 1);
    }
    EXPECT_EQ(rows, 12);
    EXPECT_LE(mostInHand, 4);
}

// Statements Oracle receives do not depend on how the rows were read.
TEST_F(ChunkedReadTest, OracleReceivesTheSameStatementsWhateverTheChunkSize) {
    sourceSql("CREATE TABLE parts (id INT PRIMARY KEY, name VARCHAR(20), price DECIMAL(8,2));"
              "INSERT INTO parts SELECT seq, CONCAT('part ', seq), seq / 4 FROM seq_1_to_23");
    RunOptions small;
    small.readLimits.chunkRows = 3;
    convert({"parts"}, small);
    const std::vector<ReceivedStatement> chunked = statements();
    EXPECT_GE(chunkQueries(), 8u);

    RunOptions whole;
    whole.readLimits.chunkRows = 1000;
    const auto window = convert({"parts"}, whole);
    const std::vector<ReceivedStatement> all = statements();
    ASSERT_EQ(all.size(), 2 * chunked.size());
    for (std::size_t i = 0; i < chunked.size(); ++i)
        EXPECT_EQ(all[chunked.size() + i].text, chunked[i].text) << i;
    EXPECT_EQ(oracleRows("PARTS").size(), 23u);
    EXPECT_EQ(messageTexts(*window).back(), "MySQL to ORACLE conversion completed successfully.");
}

// Rows added ahead of the last key read are copied, rows added behind it are not, deleted rows
// ahead of it are not, and no row is copied twice.
TEST_F(ChunkedReadTest, SourceChangesDuringTheCopy) {
    sourceSql("CREATE TABLE t (k INT PRIMARY KEY, v VARCHAR(10));"
              "INSERT INTO t SELECT seq * 10, CONCAT('v', seq) FROM seq_1_to_30");
    const std::string db = database();
    RunOptions options;
    options.readLimits.chunkRows = 4;
    options.onCall = [db](ConsoleWindow&, const std::string& line) {
        if (line == "SetTitle Converting Table: [T] 10 rows converted...")
            TestMariaDb::exec("USE `" + db +
                              "`; INSERT INTO t VALUES (5, 'behind'), "
                              "(1005, 'ahead'), (255, 'between'); DELETE FROM t WHERE k = 290;"
                              "UPDATE t SET v = 'changed' WHERE k IN (20, 300)");
    };
    const auto window = convert({"t"}, options);

    std::multiset<std::string> arrived;
    for (const OracleRow& row : oracleRows("T"))
        arrived.insert(row.at(0).value_or("NULL") + "=" + row.at(1).value_or("NULL"));
    std::multiset<std::string> expected;
    for (int seq = 1; seq <= 30; ++seq) {
        if (seq == 29)
            continue;
        const int k = seq * 10;
        expected.insert(std::to_string(k) + "=" +
                        (k == 300 ? std::string("changed") : "v" + std::to_string(seq)));
    }
    expected.insert("255=between");
    expected.insert("1005=ahead");
    EXPECT_EQ(arrived, expected);
    EXPECT_EQ(messageTexts(*window).back(), "MySQL to ORACLE conversion completed successfully.");
}

// While a table is copied slowly, a schema change on an InnoDB source and a write on a MyISAM
// source each wait at most for one short read, not for the copy.
TEST_F(ChunkedReadTest, SourceIsNeverLockedForTheWholeCopy) {
    sourceSql("CREATE TABLE inno (k INT PRIMARY KEY, v INT) ENGINE=InnoDB;"
              "INSERT INTO inno SELECT seq, seq FROM seq_1_to_400;"
              "CREATE TABLE isam (k INT PRIMARY KEY, v INT) ENGINE=MyISAM;"
              "INSERT INTO isam SELECT seq, seq FROM seq_1_to_400");
    const std::string db = database();
    std::promise<std::chrono::milliseconds> alterWait;
    std::promise<std::chrono::milliseconds> updateWait;
    std::thread alter;
    std::thread update;
    const auto timed = [](std::promise<std::chrono::milliseconds>& result, std::string sql) {
        return std::thread([&result, sql = std::move(sql)] {
            const auto start = std::chrono::steady_clock::now();
            TestMariaDb::exec(sql);
            result.set_value(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start));
        });
    };
    RunOptions options;
    options.readLimits.chunkRows = 50;
    options.onCall = [&](ConsoleWindow&, const std::string& line) {
        if (line.rfind("SetTitle Converting Table: ", 0) != 0)
            return;
        // About 400 rows at 10 ms: a copy of several seconds a table.
        std::this_thread::sleep_for(10ms);
        if (line == "SetTitle Converting Table: [INNO] 20 rows converted...")
            alter = timed(alterWait, "USE `" + db + "`; ALTER TABLE inno ADD COLUMN w INT");
        if (line == "SetTitle Converting Table: [ISAM] 20 rows converted...")
            update = timed(updateWait, "USE `" + db + "`; UPDATE isam SET v = v + 1");
    };
    const auto start = std::chrono::steady_clock::now();
    convert({"inno", "isam"}, options);
    const auto copy = std::chrono::steady_clock::now() - start;
    alter.join();
    update.join();
    ASSERT_GT(copy, 6s);
    EXPECT_LT(alterWait.get_future().get(), 3s);
    EXPECT_LT(updateWait.get_future().get(), 3s);
}

// A keyless table that would need more memory than the machine has is read only when the
// operator says so; No leaves it out before anything is sent to Oracle.
TEST_F(ChunkedReadTest, KeylessTableOverTheMemoryEstimate) {
    sourceSql("CREATE TABLE heap (v INT); INSERT INTO heap SELECT seq FROM seq_1_to_50;"
              "CREATE TABLE keyed (k INT PRIMARY KEY); INSERT INTO keyed VALUES (1);"
              "ANALYZE TABLE heap, keyed");
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        const std::size_t statementsBefore = statements().size();
        RunOptions options;
        options.readLimits.memoryAvailable = 1;
        options.answer = answer;
        const auto window = convert({"heap", "keyed"}, options);

        const std::vector<std::string> asked = callsOf(*window, "AskYesNo");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_THAT(asked[0], HasSubstr("AskYesNo heap table has no primary key or unique key"));
        EXPECT_THAT(asked[0], HasSubstr("Read it whole anyway?"));
        EXPECT_EQ(window->messages().front().icon, MessageIcon::Question);
        EXPECT_EQ(oracleRows("KEYED").size(), 1u);
        if (answer) {
            EXPECT_EQ(oracleRows("HEAP").size(), 50u);
            EXPECT_EQ(messageTexts(*window).back(),
                      "MySQL to ORACLE conversion completed successfully.");
        } else {
            for (std::size_t i = statementsBefore; i < statements().size(); ++i)
                EXPECT_THAT(statements()[i].text, testing::Not(HasSubstr("HEAP")));
            EXPECT_THAT(window->completionDetails(),
                        HasSubstr("heap \u2192 HEAP: 0 row(s) read, 0 copied, 0 not copied; "
                                  "refused: left out: reading it whole would need about "));
            EXPECT_EQ(messageTexts(*window).back(),
                      "MySQL to ORACLE conversion completed with errors: 1 of 2 Table(s) are "
                      "converted, 1 Table(s) failed and 0 row(s) were not copied.");
        }
    }
}

// A table whose name Oracle takes only quoted loses only the row Oracle refuses: the rows
// after it still arrive, the operator sees the usual text once.
TEST_F(ChunkedReadTest, QuotedNameTableGoesOnAfterARefusedRow) {
    sourceSql("CREATE TABLE comment (id INT PRIMARY KEY, body VARCHAR(5000));"
              "INSERT INTO comment VALUES (1, 'first'), (2, REPEAT('x', 4500)), (3, 'third')");
    const auto window = convert({"comment"});
    std::vector<std::string> ids;
    for (const OracleRow& row : oracleRows("COMMENT"))
        ids.push_back(row.at(0).value_or("NULL"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(messageTexts(*window),
              (std::vector<std::string>{
                  "Data Length is too long.",
                  "MySQL to ORACLE conversion completed with errors: 1 of 1 Table(s) are "
                  "converted, 0 Table(s) failed and 1 row(s) were not copied."}));
}

} // namespace
