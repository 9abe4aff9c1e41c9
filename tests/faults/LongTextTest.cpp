// Content tables: long texts that only travel in pieces, and tables whose rows keep failing.
// Long texts arrive whole; a failure that repeats row after row is shown once and summed up
// at the end of the table, so a run over such a table ends by itself.

#include "convert/OracleNames.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/TestMariaDb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const kSuccess = "MySQL to ORACLE conversion completed successfully.";

class LongTextTest : public FaultFixture {
protected:
    // The test table's rows as MySQL holds them, ordered by id; '' is NULL in Oracle.
    std::vector<OracleRow> sourceRows(const std::string& table) {
        std::vector<OracleRow> rows;
        for (TestMariaDb::Row row :
             TestMariaDb::query("SELECT * FROM `" + m_database + "`.`" + table + "` ORDER BY id")) {
            for (std::optional<std::string>& value : row) {
                if (value && value->empty())
                    value.reset();
            }
            rows.push_back(row);
        }
        return rows;
    }
};

struct PieceCase {
    const char* name;
    const char* columnType;
    const char* value; // SQL expression of the value
};

// Texts around and far beyond one literal's 4000 bytes, in each kind of TEXT column: each
// arrives byte for byte. A value of 4000 bytes keeps its single literal.
TEST_F(LongTextTest, LongTextsArriveWhole) {
    const PieceCase cases[] = {
        {"Exactly4000", "TEXT", "REPEAT('x', 4000)"},
        {"Of4001", "TEXT", "REPEAT('x', 4001)"},
        {"QuoteAtByte4000", "TEXT", "CONCAT(REPEAT('x', 3999), '''', REPEAT('z', 4000))"},
        {"ThreeByteAcrossTheCut", "MEDIUMTEXT",
         "CONCAT(REPEAT('x', 3998), _utf8mb4 X'E29883', 'tail')"},
        {"FourByteAcrossTheCut", "LONGTEXT",
         "CONCAT(REPEAT('x', 3997), _utf8mb4 X'F09F909F', 'tail')"},
        {"HundredThousand", "MEDIUMTEXT", "REPEAT(CONCAT('it''s ', _utf8mb4 X'E4B8AD'), 10000)"},
        {"OneMillion", "LONGTEXT", "REPEAT('ab''c', 250000)"},
        {"OneMillionInMediumText", "MEDIUMTEXT", "REPEAT(_utf8mb4 X'F09F909F', 250000)"},
    };
    std::string sql;
    std::vector<std::string> tables;
    for (const PieceCase& c : cases) {
        const std::string table = std::string("t_") + c.name;
        tables.push_back(table);
        sql += "CREATE TABLE `" + table + "` (id INT PRIMARY KEY, body " + c.columnType +
               " CHARACTER SET utf8mb4);";
        sql += "INSERT INTO `" + table + "` VALUES (1, " + c.value + "), (2, 'short');";
    }
    sourceSql(sql);

    const auto window = convertWithin(120s, tables);

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        const std::vector<OracleRow> expected = sourceRows(table);
        ASSERT_EQ(expected.size(), 2u);
        const std::vector<OracleRow> arrived = oracleRows(OracleTableName(table));
        ASSERT_EQ(arrived.size(), 2u);
        EXPECT_EQ(arrived[0][1]->size(), expected[0][1]->size());
        EXPECT_TRUE(arrived == expected);
    }
    bool sawClassic = false;
    for (const ReceivedStatement& statement : statements()) {
        if (statement.text.rfind("INSERT INTO \"SYSTEM\".T_EXACTLY4000 VALUES('1','xxx", 0) == 0)
            sawClassic = true;
    }
    EXPECT_TRUE(sawClassic) << "4000 bytes travel as one literal, as always";
}

// A blog: 2,000 posts, three quarters of them longer than one literal. All arrive whole, and
// the only message is the completion message.
TEST_F(LongTextTest, BlogPostsArriveWholeWithoutAMessage) {
    sourceSql("CREATE TABLE posts (id INT PRIMARY KEY, title VARCHAR(100), body LONGTEXT "
              "CHARACTER SET utf8mb4);"
              "INSERT INTO posts SELECT seq, CONCAT('Post ', seq), "
              "IF(MOD(seq, 4) = 0, CONCAT('short post ', seq), "
              "CONCAT(REPEAT(CONCAT('It''s ', _utf8mb4 X'E29883', ' day. '), "
              "400 + MOD(seq * 37, 800)), seq)) FROM seq_1_to_2000");

    const auto window = convertWithin(300s, {"posts"});

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    const std::vector<OracleRow> expected = sourceRows("posts");
    ASSERT_EQ(expected.size(), 2000u);
    std::size_t longOnes = 0;
    for (const OracleRow& row : expected)
        longOnes += row[2]->size() > 4000 ? 1 : 0;
    EXPECT_EQ(longOnes, 1500u);
    EXPECT_TRUE(oracleRows("POSTS") == expected);
}

// 1,500 values that no VARCHAR2 literal can carry: one box for the first, one summary at the
// end of the table, and the completion text counts all 1,500.
TEST_F(LongTextTest, RepeatedFailureShowsOneBoxAndOneSummary) {
    sourceSql("CREATE TABLE comments (id INT PRIMARY KEY, body VARCHAR(2000) CHARACTER SET "
              "utf8mb4);"
              "INSERT INTO comments SELECT seq, IF(seq <= 1500, REPEAT(_utf8mb4 X'E29883', 1500),"
              " 'fine') FROM seq_1_to_1600");

    const auto window = convertWithin(300s, {"comments"});

    const std::vector<std::string> expected = {
        "Data Length is too long.",
        "comments: 1,499 more rows were not copied (ORA-01704: string literal too long)",
        completionText(1, 1, 0, 1500),
    };
    EXPECT_EQ(messageTexts(*window), expected);
    EXPECT_EQ(oracleRows("COMMENTS").size(), 100u);
}

// The tablespace fills up at row 100 of 10,000: every INSERT from there on fails. The run
// ends by itself with two boxes for the table and the completion message, which counts every
// row that did not arrive.
TEST_F(LongTextTest, EveryRowFailsFromTheHundredthOn) {
    sourceSql("CREATE TABLE events (id INT PRIMARY KEY, what VARCHAR(20));"
              "INSERT INTO events SELECT seq, CONCAT('event ', seq) FROM seq_1_to_10000");
    // Existence query, drop, create, then an INSERT and a COMMIT a row: row 100's INSERT is
    // statement 202.
    m_sim->failStatementsFrom(OracleSimState::FailScope::Session, 202, 1653,
                              "ORA-01653: unable to extend table SYSTEM.EVENTS by 128 in "
                              "tablespace SYSTEM");

    const auto window = convertWithin(300s, {"events"});

    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_EQ(texts.size(), 3u) << testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("ORA-01653: unable to extend table"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "events: 9,900 more rows were not copied (ORA-01653: unable to extend "
                        "table SYSTEM.EVENTS by 128 in tablespace SYSTEM)");
    EXPECT_EQ(texts[2], completionText(1, 1, 0, 9901));
    EXPECT_EQ(oracleRows("EVENTS").size(), 99u);
}

} // namespace
