#include "convert/ConversionEngine.h"
#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"
#include "source/SourceConnection.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TestMariaDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

const char* const kSuccess = "MySQL to ORACLE conversion completed successfully.";

bool isReadOf(const std::string& line, const std::string& table) {
    return line.find(table) != std::string::npos;
}

class TableConversionTest : public EngineFixture {};

TEST_F(TableConversionTest, SendsTheStatementsInOrder) {
    sourceSql("CREATE TABLE pets (id INT PRIMARY KEY, name VARCHAR(20) UNIQUE, note TEXT);"
              "INSERT INTO pets VALUES (1, 'Rex', 'good dog'), (2, 'O''Neil', NULL)");

    const auto window = convert({"pets"});

    struct Expected {
        std::string text;
        int ora;
    };
    const std::vector<Expected> expected = {
        {"SELECT COUNT(1)  FROM USER_TABLES WHERE TABLE_NAME = 'PETS'", 0},
        {"DROP TABLE \"SYSTEM\".\"PETS\"  CASCADE CONSTRAINTS", 942},
        {"CREATE TABLE \"SYSTEM\".\"PETS\"(\"ID\" VARCHAR2(11), \"NAME\" VARCHAR2(80), \"NOTE\" "
         "CLOB, PRIMARY KEY(\"ID\"),  UNIQUE (\"NAME\"))",
         0},
        {"INSERT INTO \"SYSTEM\".PETS VALUES('1','Rex','good dog')", 0},
        {"COMMIT", 0},
        {"INSERT INTO \"SYSTEM\".PETS VALUES('2','O''Neil',NULL)", 0},
        {"COMMIT", 0},
    };
    const std::vector<ReceivedStatement> received = statements();
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received[i].text, expected[i].text) << "statement " << i + 1;
        EXPECT_EQ(received[i].ora, expected[i].ora) << received[i].text;
    }
    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});

    // Converting it again replaces the table: the drop now finds it.
    sourceSql("DELETE FROM pets WHERE id = 1");
    convert({"pets"});
    const std::vector<ReceivedStatement> again = statements();
    ASSERT_GT(again.size(), expected.size() + 2);
    EXPECT_EQ(again[expected.size() + 1].text, expected[1].text);
    EXPECT_EQ(again[expected.size() + 1].ora, 0);
    const std::vector<OracleRow> rows = oracleRows("PETS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "O'Neil");
}

// A login other than SYSTEM that may act on other schemas converts a table twice: the drop
// acts on the schema the create uses, so the second run replaces the table.
TEST_F(TableConversionTest, SecondConversionByAnotherLoginReplacesTheTable) {
    m_oracleUser = "SCOTT";
    sourceSql("CREATE TABLE items (id INT PRIMARY KEY); INSERT INTO items VALUES (1), (2)");
    convert({"items"});
    const auto window = convert({"items"});
    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    EXPECT_EQ(oracleRows("ITEMS").size(), 2u);
    EXPECT_FALSE(oracleTableExists("ITEMS", "SCOTT"));
}

// Every MySQL column type with values that quoting, trimming or cutting would damage: each
// arrives as the text MySQL gives for it, BIT as hexadecimal, SQL NULL as NULL.
TEST_F(TableConversionTest, EveryValueArrivesAsMySqlWritesIt) {
    sourceSql(R"SQL(
CREATE TABLE every_type (
    id INT PRIMARY KEY,
    c_tinyint TINYINT, c_smallint SMALLINT, c_mediumint MEDIUMINT, c_int INT,
    c_bigint BIGINT, c_decimal DECIMAL(12,3), c_float FLOAT, c_double DOUBLE,
    c_date DATE, c_datetime DATETIME, c_timestamp TIMESTAMP NULL DEFAULT NULL, c_time TIME,
    c_year YEAR, c_char CHAR(10), c_varchar VARCHAR(100), c_binary BINARY(4),
    c_varbinary VARBINARY(20), c_tinytext TINYTEXT, c_text TEXT, c_mediumtext MEDIUMTEXT,
    c_longtext LONGTEXT, c_tinyblob TINYBLOB, c_blob BLOB, c_mediumblob MEDIUMBLOB,
    c_longblob LONGBLOB, c_enum ENUM('a', 'b c'), c_set SET('x', 'y'),
    c_bit1 BIT(1), c_bit8 BIT(8), c_bit16 BIT(16), c_bit64 BIT(64));
INSERT INTO every_type VALUES
 (1, -128, -32768, -8388608, -2147483648, -9223372036854775808, -123456789.125, 1.5, -2.25e100,
  '2009-01-31', '2009-01-31 10:15:00', '2009-01-31 10:15:00', '-838:59:59', 2155,
  'NULL', 'O''Neil', 'abcd', 'x,y', ' padded ', 'a, ''b'' ', 'line\nbreak\ttab',
  '[toys] \\ back', 'blob', ' , '' ', 'mid', 'long', 'b c', 'x,y', b'1', b'10', b'1', b'0'),
 (2, 127, 32767, 8388607, 2147483647, 9223372036854775807, 0.000, 0, 0,
  '0000-00-00', '1970-01-01 00:00:01', NULL, '00:00:00', 1901,
  'Grüße', 'Tōkyō 東京 🐟', NULL, '', 'NULL', 'null', '', NULL,
  '', NULL, 'x', 'y', 'a', '', b'0', b'11111111', b'1111111111111111', x'8000000000000001'),
 (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
  '', '''', NULL, NULL, '''', '''''', ',', ' ', NULL, NULL, NULL, NULL, NULL, NULL,
  NULL, NULL, NULL, NULL);
UPDATE every_type SET c_varchar = CONCAT('ctl', CHAR(1), 'byte') WHERE id = 3;
)SQL");

    const auto window = convert({"every_type"});
    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});

    // What MySQL itself writes for every value; BIT columns as their bytes in hexadecimal.
    const std::vector<TestMariaDb::Row> expected = TestMariaDb::query(
        "SELECT id, c_tinyint, c_smallint, c_mediumint, c_int, c_bigint, c_decimal, c_float, "
        "c_double, c_date, c_datetime, c_timestamp, c_time, c_year, c_char, c_varchar, "
        "c_binary, c_varbinary, c_tinytext, c_text, c_mediumtext, c_longtext, c_tinyblob, "
        "c_blob, c_mediumblob, c_longblob, c_enum, c_set, LPAD(HEX(c_bit1), 2, '0'), "
        "LPAD(HEX(c_bit8), 2, '0'), LPAD(HEX(c_bit16), 4, '0'), LPAD(HEX(c_bit64), 16, '0') "
        "FROM `" +
        database() + "`.every_type ORDER BY id");
    const std::vector<OracleRow> arrived = oracleRows("EVERY_TYPE");
    const std::vector<OracleSimState::Column> columns = oracleColumns("EVERY_TYPE");
    ASSERT_EQ(columns.size(), 32u);
    ASSERT_EQ(arrived.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        ASSERT_EQ(arrived[row].size(), expected[row].size());
        for (std::size_t column = 0; column < expected[row].size(); ++column) {
            std::optional<std::string> want = expected[row][column];
            // Oracle keeps no empty text: '' is NULL there.
            if (want && want->empty())
                want.reset();
            // CHAR columns hold their values blank-padded to the column's length in bytes.
            const std::string& type = columns[column].type;
            if (want && type.rfind("CHAR(", 0) == 0)
                want->resize(std::max(want->size(), std::stoul(type.substr(5))), ' ');
            EXPECT_EQ(arrived[row][column], want) << "row " << row + 1 << ", column " << column;
        }
    }
}

// Oracle refuses the reserved word unquoted in the INSERT; the quoted retry inserts every
// row, all counted, without a message.
TEST_F(TableConversionTest, ReservedWordTableIsFilledByTheQuotedRetry) {
    sourceSql("CREATE TABLE `order` (id INT, what VARCHAR(10));"
              "INSERT INTO `order` VALUES (1, 'a'), (2, 'b'), (3, 'c')");

    const auto window = convert({"order"});

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    EXPECT_EQ(oracleRows("ORDER").size(), 3u);
    const std::vector<std::string> titles = callsOf(*window, "SetTitle");
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "SetTitle Converting Table: [ORDER] 3 rows converted...");

    std::vector<ReceivedStatement> inserts;
    for (const ReceivedStatement& statement : statements()) {
        if (statement.text.rfind("INSERT", 0) == 0)
            inserts.push_back(statement);
    }
    ASSERT_EQ(inserts.size(), 6u);
    EXPECT_EQ(inserts[0].text, "INSERT INTO \"SYSTEM\".ORDER VALUES('1','a')");
    EXPECT_EQ(inserts[0].ora, 903);
    EXPECT_EQ(inserts[1].text, "INSERT INTO \"SYSTEM\".\"ORDER\" VALUES('1','a')");
    EXPECT_EQ(inserts[1].ora, 0);

    // The activity bar stops at the first failing row and stays still for the table.
    const std::vector<std::string> lines = window->lines();
    const auto firstStop = std::find(lines.begin(), lines.end(), "StopActivityTimer");
    ASSERT_NE(firstStop, lines.end());
    const auto tableEnd = std::find_if(firstStop, lines.end(), [](const std::string& line) {
        return line.rfind("StepTableBar", 0) == 0;
    });
    ASSERT_NE(tableEnd, lines.end());
    EXPECT_EQ(std::find(firstStop, tableEnd, "StartActivityTimer"), tableEnd);
}

struct DesignationCase {
    const char* name;
    const char* mysqlName;
    // The first INSERT of the table's one row, and the retry when the first is refused.
    const char* firstInsert;
    const char* retry;
};

void PrintTo(const DesignationCase& c, std::ostream* out) {
    *out << c.name;
}

class InsertDesignationTest : public EngineFixture,
                              public testing::WithParamInterface<DesignationCase> {};

// A table ORDERS is converted first in the same run: a name that Oracle would read as ORDERS
// with an alias, or as another statement, must not put its row there.
TEST_P(InsertDesignationTest, RowGoesIntoItsOwnTable) {
    const DesignationCase& c = GetParam();
    sourceSql("CREATE TABLE orders (id INT); INSERT INTO orders VALUES (1);"
              "CREATE TABLE " +
              QuoteSourceName(c.mysqlName) + " (id INT); INSERT INTO " +
              QuoteSourceName(c.mysqlName) + " VALUES (2)");

    const auto window = convert({"orders", c.mysqlName});

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    std::vector<ReceivedStatement> inserts;
    for (const ReceivedStatement& statement : statements()) {
        if (statement.text.rfind("INSERT", 0) == 0)
            inserts.push_back(statement);
    }
    std::vector<std::string> expected = {"INSERT INTO \"SYSTEM\".ORDERS VALUES('1')",
                                         c.firstInsert};
    if (*c.retry != '\0')
        expected.emplace_back(c.retry);
    std::vector<std::string> texts;
    for (const ReceivedStatement& insert : inserts)
        texts.push_back(insert.text);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(inserts.back().ora, 0);
    EXPECT_EQ(oracleRows("ORDERS"), (std::vector<OracleRow>{{"1"}}));
    EXPECT_EQ(oracleRows(OracleTableName(c.mysqlName)), (std::vector<OracleRow>{{"2"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertDesignationTest,
    testing::Values(
        DesignationCase{"Plain", "line_items2$#",
                        "INSERT INTO \"SYSTEM\".LINE_ITEMS2$# VALUES('2')", ""},
        DesignationCase{"Blank", "orders archive",
                        "INSERT INTO \"SYSTEM\".\"ORDERS ARCHIVE\" VALUES('2')", ""},
        DesignationCase{"Hyphen", "orders-2024",
                        "INSERT INTO \"SYSTEM\".\"ORDERS-2024\" VALUES('2')", ""},
        DesignationCase{"DigitFirst", "2024_orders",
                        "INSERT INTO \"SYSTEM\".\"2024_ORDERS\" VALUES('2')", ""},
        DesignationCase{"Dot", "orders.old", "INSERT INTO \"SYSTEM\".\"ORDERS.OLD\" VALUES('2')",
                        ""},
        // Reserved words are plain in form: the first INSERT stays unquoted and the retry
        // quotes it.
        DesignationCase{"ReservedWord", "order", "INSERT INTO \"SYSTEM\".ORDER VALUES('2')",
                        "INSERT INTO \"SYSTEM\".\"ORDER\" VALUES('2')"},
        DesignationCase{"NonAsciiLetter", "bestellungen_ü",
                        "INSERT INTO \"SYSTEM\".\"BESTELLUNGEN_Ü\" VALUES('2')", ""},
        DesignationCase{"Parenthesis", "y (id) values ('9')--",
                        "INSERT INTO \"SYSTEM\".\"Y (ID) VALUES ('9')--\" VALUES('2')", ""},
        DesignationCase{"Underscore", "orders_", "INSERT INTO \"SYSTEM\".ORDERS_ VALUES('2')", ""}),
    [](const testing::TestParamInfo<DesignationCase>& param) {
        return std::string(param.param.name);
    });

// Tables of one run whose Oracle names agree (case, or the first 30 bytes): the first is
// converted, each later one is refused with a message that names both, nothing of it reaches
// Oracle, and the first keeps its rows. A later run replaces the table as usual.
TEST_F(TableConversionTest, TablesOfOneRunThatShareAnOracleName) {
    const std::string longA = std::string(30, 'l') + "_alpha";
    const std::string longB = std::string(30, 'l') + "_beta";
    sourceSql("CREATE TABLE Orders (id INT); INSERT INTO Orders VALUES (1), (2);"
              "CREATE TABLE ORDERS (id INT); INSERT INTO ORDERS VALUES (3);"
              "CREATE TABLE " +
              longA + " (id INT); INSERT INTO " + longA + " VALUES (4);" + "CREATE TABLE " + longB +
              " (id INT); INSERT INTO " + longB + " VALUES (5);");

    const auto window = convert({"Orders", "ORDERS", longA, longB});

    const std::string longOracle = std::string(30, 'L');
    const std::vector<std::string> expected = {
        "ORDERS table is not converted: its ORACLE name [ORDERS] is already taken by table "
        "Orders in this conversion.",
        longB + " table is not converted: its ORACLE name [" + longOracle +
            "] is already taken by table " + longA + " in this conversion.",
        "MySQL to ORACLE conversion completed with errors: 2 of 4 Table(s) are converted, 2 "
        "Table(s) failed and 0 row(s) were not copied.",
    };
    EXPECT_EQ(messageTexts(*window), expected);
    EXPECT_EQ(oracleRows("ORDERS"), (std::vector<OracleRow>{{"1"}, {"2"}}));
    EXPECT_EQ(oracleRows(longOracle), (std::vector<OracleRow>{{"4"}}));
    int drops = 0;
    for (const ReceivedStatement& statement : statements())
        drops += statement.text.rfind("DROP TABLE", 0) == 0 ? 1 : 0;
    EXPECT_EQ(drops, 2) << "a refused table sends nothing";
    EXPECT_EQ(window->progressText(), "3 of 4 Table(s) are converted.");
    EXPECT_EQ(window->tableBarPosition(), 2);

    // A later run that takes only the second one replaces the table.
    const auto again = convert({"ORDERS"});
    EXPECT_EQ(messageTexts(*again), std::vector<std::string>{kSuccess});
    EXPECT_EQ(oracleRows("ORDERS"), (std::vector<OracleRow>{{"3"}}));
}

// A double quote can stand in no Oracle name: such a table is refused before anything is
// sent to Oracle for it, and the run goes on with the next one.
TEST_F(TableConversionTest, TableWhoseNameHoldsADoubleQuoteIsRefused) {
    ASSERT_EQ(m_sim->executeAs("SYSTEM", "CREATE TABLE VICTIM (ID VARCHAR2(10))"), std::nullopt);
    ASSERT_EQ(m_sim->executeAs("SYSTEM", "INSERT INTO VICTIM VALUES ('kept')"), std::nullopt);
    ASSERT_EQ(m_sim->executeAs("SYSTEM", "COMMIT"), std::nullopt);
    sourceSql("CREATE TABLE `victim\"--` (id INT); INSERT INTO `victim\"--` VALUES (1);"
              "CREATE TABLE after_it (id INT); INSERT INTO after_it VALUES (2)");

    const auto window = convert({"victim\"--", "after_it"});

    const std::vector<std::string> expected = {
        "victim\"-- table cannot be converted: an ORACLE table name cannot hold a double quote.",
        "MySQL to ORACLE conversion completed with errors: 1 of 2 Table(s) are converted, 1 "
        "Table(s) failed and 0 row(s) were not copied.",
    };
    EXPECT_EQ(messageTexts(*window), expected);
    for (const ReceivedStatement& statement : statements())
        EXPECT_EQ(statement.text.find("VICTIM"), std::string::npos) << statement.text;
    EXPECT_EQ(oracleRows("VICTIM"), (std::vector<OracleRow>{{"kept"}}));
    EXPECT_EQ(oracleRows("AFTER_IT"), (std::vector<OracleRow>{{"2"}}));
}

// The completion message's details: one line per checked table, with its Oracle name, its rows
// and what became of it.
TEST_F(TableConversionTest, CompletionDetailsTellWhatEachTableBecame) {
    sourceSql("CREATE TABLE good (id INT); INSERT INTO good VALUES (1), (2);"
              "CREATE TABLE `say \"hi\"` (id INT); INSERT INTO `say \"hi\"` VALUES (1);"
              "CREATE TABLE wide (g GEOMETRY);"
              "CREATE TABLE some_bad (id INT(3)); INSERT INTO some_bad VALUES (1), (123456), (3);"
              "CREATE TABLE cut (id INT); INSERT INTO cut VALUES (1), (2), (3), (4)");
    // The third row of CUT meets a lost session. Each table sends the existence query, the
    // drop and the create, then an INSERT and a COMMIT a row (a refused INSERT no COMMIT):
    // GOOD 3 + 4, WIDE 3, SOME_BAD 3 + 5, CUT 3 + 4, and then CUT's third INSERT.
    failStatement(7 + 3 + 8 + 7 + 1, 3113);

    const auto window = convert({"good", "say \"hi\"", "wide", "some_bad", "cut"});

    const std::string details = window->completionDetails();
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = details.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(details.substr(start, end - start));
    ASSERT_EQ(lines.size(), 5u) << details;
    EXPECT_EQ(lines[0], "good \u2192 GOOD: 2 row(s) read, 2 copied, 0 not copied; converted");
    EXPECT_EQ(lines[1], "say \"hi\" \u2192 SAY \"HI\": 0 row(s) read, 0 copied, 0 not copied; "
                        "refused: an ORACLE table name cannot hold a double quote");
    EXPECT_EQ(lines[2], "wide \u2192 WIDE: 0 row(s) read, 0 copied, 0 not copied; creation "
                        "failed: ORA-02263: need to specify the datatype for this column");
    EXPECT_EQ(lines[3],
              "some_bad \u2192 SOME_BAD: 3 row(s) read, 2 copied, 1 not copied; converted");
    EXPECT_THAT(lines[4], testing::StartsWith("cut \u2192 CUT: 4 row(s) read, 2 copied, 2 not "
                                              "copied; copy cut short: ORA-03113"));
    EXPECT_EQ(messageTexts(*window).back(),
              "MySQL to ORACLE conversion completed with errors: 2 of 5 Table(s) are converted, 3 "
              "Table(s) failed and 3 row(s) were not copied.");
}

struct ColumnNamesCase {
    const char* name;
    std::vector<std::string> mysqlNames; // the columns of table t, in order, each VARCHAR(10)
    std::string mysqlKeys;               // the key definitions that follow them
    std::vector<std::string> oracleNames;
    std::string keyClause; // what follows the columns in CREATE TABLE
    // Each Oracle constraint's columns, by their MySQL names: the primary key first.
    std::vector<std::vector<std::string>> keyColumns;
    std::vector<std::string> renamedLines; // the details' lines after the table's line
};

void PrintTo(const ColumnNamesCase& c, std::ostream* out) {
    *out << c.name;
}

class ColumnNamesTest : public EngineFixture,
                        public testing::WithParamInterface<ColumnNamesCase> {};

// Columns whose Oracle names would agree get names of their own: the table is created with its
// keys on the right columns, and every value arrives in its own column.
TEST_P(ColumnNamesTest, EveryColumnArrivesUnderItsOwnName) {
    const ColumnNamesCase& c = GetParam();
    // Row r holds "r<r>c<i>" in column i.
    const auto value = [](std::size_t row, std::size_t column) {
        return "r" + std::to_string(row) + "c" + std::to_string(column);
    };
    std::string create = "CREATE TABLE t (";
    std::string rows[2];
    for (std::size_t i = 0; i < c.mysqlNames.size(); ++i) {
        create += QuoteSourceName(c.mysqlNames[i]) + " VARCHAR(10), ";
        for (std::size_t row = 0; row < 2; ++row)
            rows[row] += std::string(i == 0 ? "" : ", ") + "'" + value(row + 1, i) + "'";
    }
    create.resize(create.size() - 2);
    if (!c.mysqlKeys.empty())
        create += ", " + c.mysqlKeys;
    sourceSql(create + "); INSERT INTO t VALUES (" + rows[0] + "), (" + rows[1] + ")");

    const auto window = convert({"t"});

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    std::string expectedCreate = "CREATE TABLE \"SYSTEM\".\"T\"(";
    for (std::size_t i = 0; i < c.oracleNames.size(); ++i)
        expectedCreate += (i == 0 ? "\"" : ", \"") + c.oracleNames[i] + "\" VARCHAR2(40)";
    expectedCreate += c.keyClause + ")";
    const std::vector<ReceivedStatement> received = statements();
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received[2].text, expectedCreate);
    EXPECT_EQ(received[2].ora, 0) << received[2].message;

    std::vector<std::string> arrivedNames;
    for (const OracleSimState::Column& column : oracleColumns("T"))
        arrivedNames.push_back(column.name);
    EXPECT_EQ(arrivedNames, c.oracleNames);
    std::vector<OracleRow> expectedRows(2);
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t i = 0; i < c.mysqlNames.size(); ++i)
            expectedRows[row].push_back(value(row + 1, i));
    }
    EXPECT_EQ(oracleRows("T"), expectedRows);

    // Each constraint's columns, as the MySQL columns in their place.
    std::vector<OracleSimState::Constraint> constraints = m_sim->constraints("SYSTEM", "T");
    std::stable_partition(constraints.begin(), constraints.end(),
                          [](const auto& constraint) { return constraint.primary; });
    std::vector<std::vector<std::string>> keyColumns;
    for (const OracleSimState::Constraint& constraint : constraints) {
        std::vector<std::string>& columns = keyColumns.emplace_back();
        for (const std::string& name : constraint.columns) {
            const auto at = std::find(arrivedNames.begin(), arrivedNames.end(), name);
            ASSERT_NE(at, arrivedNames.end()) << name;
            columns.push_back(c.mysqlNames[static_cast<std::size_t>(at - arrivedNames.begin())]);
        }
    }
    EXPECT_EQ(keyColumns, c.keyColumns);

    std::string details = "t \u2192 T: 2 row(s) read, 2 copied, 0 not copied; converted\n";
    for (const std::string& line : c.renamedLines)
        details += line + "\n";
    EXPECT_EQ(window->completionDetails(), details);
}

const std::string kBilling = "customer_billing_address_line_"; // 30 bytes

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnNamesTest,
    testing::Values(
        ColumnNamesCase{"SameFirst30Bytes",
                        {"id", "notification_preference_email_enabled",
                         "notification_preference_email_frequency"},
                        "PRIMARY KEY (id)",
                        {"ID", "NOTIFICATION_PREFERENCE_EMAIL_", "NOTIFICATION_PREFERENCE_EMAI_2"},
                        ", PRIMARY KEY(\"ID\")",
                        {{"id"}},
                        {"    column notification_preference_email_frequency \u2192 "
                         "NOTIFICATION_PREFERENCE_EMAI_2 (renamed: an earlier column took "
                         "NOTIFICATION_PREFERENCE_EMAIL_)"}},
        ColumnNamesCase{
            "ThreeWithTheSameFirst30Bytes",
            {kBilling + "1", kBilling + "2", kBilling + "3"},
            "UNIQUE (" + kBilling + "3)",
            {"CUSTOMER_BILLING_ADDRESS_LINE_", "CUSTOMER_BILLING_ADDRESS_LIN_2",
             "CUSTOMER_BILLING_ADDRESS_LIN_3"},
            ", UNIQUE (\"CUSTOMER_BILLING_ADDRESS_LIN_3\")",
            {{kBilling + "3"}},
            {"    column customer_billing_address_line_2 \u2192 CUSTOMER_BILLING_ADDRESS_LIN_2 "
             "(renamed: an earlier column took CUSTOMER_BILLING_ADDRESS_LINE_)",
             "    column customer_billing_address_line_3 \u2192 CUSTOMER_BILLING_ADDRESS_LIN_3 "
             "(renamed: an earlier column took CUSTOMER_BILLING_ADDRESS_LINE_)"}},
        ColumnNamesCase{
            "PrimaryKeyOnTheRenamedColumn",
            {"payload_description_text_version_a", "payload_description_text_version_b", "note"},
            "PRIMARY KEY (payload_description_text_version_b), "
            "UNIQUE (payload_description_text_version_a)",
            {"PAYLOAD_DESCRIPTION_TEXT_VERSI", "PAYLOAD_DESCRIPTION_TEXT_VER_2", "NOTE"},
            ", UNIQUE (\"PAYLOAD_DESCRIPTION_TEXT_VERSI\"),  PRIMARY "
            "KEY(\"PAYLOAD_DESCRIPTION_TEXT_VER_2\")",
            {{"payload_description_text_version_b"}, {"payload_description_text_version_a"}},
            {"    column payload_description_text_version_b \u2192 "
             "PAYLOAD_DESCRIPTION_TEXT_VER_2 (renamed: an earlier column took "
             "PAYLOAD_DESCRIPTION_TEXT_VERSI)"}},
        // The numbered name leaves out the character that would cross its shorter cut.
        ColumnNamesCase{
            "TwoByteCharacterAtTheCut",
            {std::string(27, 'c') + "\u00e9_first", std::string(27, 'c') + "\u00e9_second"},
            "PRIMARY KEY (" + std::string(27, 'c') + "\u00e9_second)",
            {std::string(27, 'C') + "\u00c9_", std::string(27, 'C') + "_2"},
            ", PRIMARY KEY(\"" + std::string(27, 'C') + "_2\")",
            {{std::string(27, 'c') + "\u00e9_second"}},
            {"    column " + std::string(27, 'c') + "\u00e9_second \u2192 " + std::string(27, 'C') +
             "_2 (renamed: an earlier column took " + std::string(27, 'C') + "\u00c9_)"}},
        ColumnNamesCase{
            "ThreeByteCharacterAtTheCut",
            {std::string(26, 'c') + "\u6771_first", std::string(26, 'c') + "\u6771_second"},
            "UNIQUE (" + std::string(26, 'c') + "\u6771_second)",
            {std::string(26, 'C') + "\u6771_", std::string(26, 'C') + "_2"},
            ", UNIQUE (\"" + std::string(26, 'C') + "_2\")",
            {{std::string(26, 'c') + "\u6771_second"}},
            {"    column " + std::string(26, 'c') + "\u6771_second \u2192 " + std::string(26, 'C') +
             "_2 (renamed: an earlier column took " + std::string(26, 'C') + "\u6771_)"}},
        // A column already named like the numbered form keeps its name; the column that
        // would have taken it goes on to the next number.
        ColumnNamesCase{
            "ColumnAlreadyNamedLikeTheNumberedForm",
            {"customer_billing_address_lin_2", kBilling + "1", kBilling + "2"},
            "PRIMARY KEY (" + kBilling + "2)",
            {"CUSTOMER_BILLING_ADDRESS_LIN_2", "CUSTOMER_BILLING_ADDRESS_LINE_",
             "CUSTOMER_BILLING_ADDRESS_LIN_3"},
            ", PRIMARY KEY(\"CUSTOMER_BILLING_ADDRESS_LIN_3\")",
            {{kBilling + "2"}},
            {"    column customer_billing_address_line_2 \u2192 CUSTOMER_BILLING_ADDRESS_LIN_3 "
             "(renamed: an earlier column took CUSTOMER_BILLING_ADDRESS_LINE_)"}},
        ColumnNamesCase{"DifferOnlyByADoubleQuote",
                        {"a\"b", "ab"},
                        "PRIMARY KEY (ab)",
                        {"AB", "AB_2"},
                        ", PRIMARY KEY(\"AB_2\")",
                        {{"ab"}},
                        {"    column ab \u2192 AB_2 (renamed: an earlier column took AB)"}},
        // Names that agree in no more than 29 bytes stay as they were.
        ColumnNamesCase{"NoCollision",
                        {"id", kBilling + "one", "customer_billing_address_lineX"},
                        "PRIMARY KEY (id)",
                        {"ID", "CUSTOMER_BILLING_ADDRESS_LINE_", "CUSTOMER_BILLING_ADDRESS_LINEX"},
                        ", PRIMARY KEY(\"ID\")",
                        {{"id"}},
                        {}}),
    [](const testing::TestParamInfo<ColumnNamesCase>& param) {
        return std::string(param.param.name);
    });

// When the create meets a name already in use, the operator hears of privileges and the table
// gets no rows; the next table is named as its own name asks, never quoted on its account.
TEST_F(TableConversionTest, NameAlreadyUsedShowsThePrivilegeMessage) {
    sourceSql("CREATE TABLE first (id INT); INSERT INTO first VALUES (1);"
              "CREATE TABLE second (id INT); INSERT INTO second VALUES (2)");
    failStatement(3, 955);

    const auto window = convert({"first", "second"});

    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "you don't have sufficient privilege to perform this operation on table [FIRST].");
    EXPECT_EQ(texts[1], "MySQL to ORACLE conversion completed with errors: 1 of 2 Table(s) are "
                        "converted, 1 Table(s) failed and 0 row(s) were not copied.");
    EXPECT_FALSE(oracleTableExists("FIRST"));
    bool plainInsert = false;
    for (const ReceivedStatement& statement : statements())
        plainInsert |= statement.text == "INSERT INTO \"SYSTEM\".SECOND VALUES('2')";
    EXPECT_TRUE(plainInsert);
    EXPECT_EQ(oracleRows("SECOND").size(), 1u);
}

// A create that fails for another reason (a MySQL type without an Oracle type) shows
// Oracle's whole error text; the run goes on with the activity bar moving again.
TEST_F(TableConversionTest, OtherCreateFailureShowsTheWholeErrorText) {
    sourceSql("CREATE TABLE shapes (id INT, g POINT); INSERT INTO shapes VALUES (1, NULL);"
              "CREATE TABLE after_shapes (id INT); INSERT INTO after_shapes VALUES (1)");

    const auto window = convert({"shapes", "after_shapes"});

    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_EQ(texts.size(), 2u);
    std::string oracleMessage;
    for (const ReceivedStatement& statement : statements()) {
        if (statement.text.rfind("CREATE TABLE \"SYSTEM\".\"SHAPES\"", 0) == 0)
            oracleMessage = statement.message;
    }
    ASSERT_FALSE(oracleMessage.empty());
    EXPECT_EQ(texts[0].rfind("\n", 0), 0u);
    EXPECT_THAT(texts[0], HasSubstr(" Error: -2147217900\r\n" + oracleMessage + "\r\n"));
    EXPECT_FALSE(oracleTableExists("SHAPES"));
    EXPECT_EQ(oracleRows("AFTER_SHAPES").size(), 1u);

    const std::vector<std::string> lines = window->lines();
    const auto shown = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Error: -2147217900") != std::string::npos;
    });
    ASSERT_NE(shown, lines.end());
    ASSERT_NE(shown, lines.begin());
    EXPECT_EQ(*(shown - 1), "StopActivityTimer");
    EXPECT_EQ(*(shown + 1), "StartActivityTimer");
}

struct RowFailureCase {
    const char* name;
    const char* columnType;
    const char* badValue; // SQL expression
    int ora;
    bool dataLengthMessage;
};

void PrintTo(const RowFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class RowFailureTest : public EngineFixture, public testing::WithParamInterface<RowFailureCase> {};

// A row Oracle refuses is reported and skipped; the rows around it arrive.
TEST_P(RowFailureTest, RefusedRowIsReportedAndSkipped) {
    const RowFailureCase& c = GetParam();
    sourceSql(std::string("CREATE TABLE t (id INT PRIMARY KEY, v ") + c.columnType + ");" +
              "INSERT INTO t VALUES (1, '12'), (2, " + c.badValue + "), (3, '34')");

    const auto window = convert({"t"});

    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_EQ(texts.size(), 2u);
    if (c.dataLengthMessage)
        EXPECT_EQ(texts[0], "Data Length is too long.");
    else
        EXPECT_THAT(texts[0], HasSubstr("ORA-" + std::to_string(c.ora)));
    EXPECT_EQ(texts[1], "MySQL to ORACLE conversion completed with errors: 1 of 1 Table(s) are "
                        "converted, 0 Table(s) failed and 1 row(s) were not copied.");
    const std::vector<OracleRow> rows = oracleRows("T");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[1][0], "3");
    const std::vector<std::string> titles = callsOf(*window, "SetTitle");
    const std::vector<std::string> expectedTitles = {
        "SetTitle Converting Table: [T] 1 rows converted...",
        "SetTitle Converting Table: [T] 1 rows converted...",
        "SetTitle Converting Table: [T] 2 rows converted...",
        "SetTitle Converting Table: [T] 2 rows converted...",
    };
    EXPECT_EQ(titles, expectedTitles);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowFailureTest,
                         testing::Values(RowFailureCase{"LiteralOver4000Bytes", "VARCHAR(4100)",
                                                        "REPEAT('x', 4001)", 1704, true},
                                         RowFailureCase{"ValueTooLarge", "INT(3)", "123456", 12899,
                                                        false}),
                         [](const testing::TestParamInfo<RowFailureCase>& param) {
                             return std::string(param.param.name);
                         });

// A table dropped in MySQL after the list was filled is rejected before Oracle hears of it.
TEST_F(TableConversionTest, TableGoneBeforeItsTurnIsRejected) {
    sourceSql("CREATE TABLE kept (id INT); INSERT INTO kept VALUES (1)");

    const auto window = convert({"gone", "kept"});

    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "gone table is not in expected format.");
    EXPECT_EQ(texts[1], "MySQL to ORACLE conversion completed with errors: 1 of 2 Table(s) are "
                        "converted, 1 Table(s) failed and 0 row(s) were not copied.");
    for (const ReceivedStatement& statement : statements())
        EXPECT_FALSE(isReadOf(statement.text, "GONE")) << statement.text;
    EXPECT_EQ(oracleRows("KEPT").size(), 1u);
}

// A table that vanishes between its column listing and its SELECT: the created table stays
// empty, nothing is shown for it, and the run counts it as failed.
TEST_F(TableConversionTest, TableGoneBeforeItsSelectLeavesTheTableEmpty) {
    sourceSql("CREATE TABLE fleeting (id INT); INSERT INTO fleeting VALUES (1)");
    const std::string db = database();
    RunOptions options;
    options.onCall = [db](ConsoleWindow&, const std::string& line) {
        if (line == "StartActivityTimer")
            TestMariaDb::exec("DROP TABLE IF EXISTS `" + db + "`.fleeting");
    };

    const auto window = convert({"fleeting"}, options);

    EXPECT_EQ(messageTexts(*window),
              std::vector<std::string>{"MySQL to ORACLE conversion completed with errors: 0 of 1 "
                                       "Table(s) are converted, 1 Table(s) failed and 0 row(s) "
                                       "were not copied."});
    EXPECT_TRUE(oracleTableExists("FLEETING"));
    EXPECT_TRUE(oracleRows("FLEETING").empty());
    EXPECT_TRUE(callsOf(*window, "SetTitle").empty());
    EXPECT_EQ(window->tableBarPosition(), 0);
}

struct NthFailureCase {
    const char* name;
    int nth; // 1 existence query, 2 drop, 3 create, 4 first INSERT, 6 second INSERT
    int ora;
    const char* shownText; // part of the message shown for it, or empty for none
    std::size_t rowsArriving;
};

void PrintTo(const NthFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class NthStatementTest : public EngineFixture,
                         public testing::WithParamInterface<NthFailureCase> {};

TEST_P(NthStatementTest, FailureOfOneStatementCostsOnlyWhatItCarried) {
    const NthFailureCase& c = GetParam();
    sourceSql("CREATE TABLE t (id INT PRIMARY KEY); INSERT INTO t VALUES (1), (2), (3)");
    failStatement(c.nth, c.ora, "ORA-" + std::to_string(c.ora) + ": injected failure");

    const auto window = convert({"t"});

    const std::vector<std::string> texts = messageTexts(*window);
    if (std::string(c.shownText).empty()) {
        EXPECT_EQ(texts, std::vector<std::string>{kSuccess});
    } else {
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_THAT(texts[0], HasSubstr(c.shownText));
    }
    EXPECT_EQ(oracleRows("T").size(), c.rowsArriving);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NthStatementTest,
    testing::Values(
        // The guarded drop swallows its failures; a failed existence query skips the drop.
        NthFailureCase{"ExistenceQuery", 1, 3113, "", 3}, NthFailureCase{"Drop", 2, 1031, "", 3},
        NthFailureCase{"Create", 3, 1031, "ORA-1031: injected failure", 0},
        // A refused row is skipped and the copy goes on.
        NthFailureCase{"SecondInsert", 6, 1, "ORA-1: injected failure", 2},
        // A lost session ends the table at once instead of failing every later row.
        NthFailureCase{"SecondInsertLostSession", 6, 3113, "ORA-3113: injected failure", 1}),
    [](const testing::TestParamInfo<NthFailureCase>& param) {
        return std::string(param.param.name);
    });

// The MySQL connection is killed in the middle of a table, as an admin's KILL, a network blip
// or a server restart does: the run connects again, the title saying so, and both tables
// arrive with every row exactly once, whether read whole or a chunk at a time.
TEST_F(TableConversionTest, MySqlConnectionKilledInTheMiddleOfATable) {
    sourceSql("CREATE TABLE big (id INT); INSERT INTO big VALUES (1), (2), (3), (4), (5);"
              "CREATE TABLE keyed (id INT PRIMARY KEY); INSERT INTO keyed SELECT seq FROM "
              "seq_1_to_9;"
              "CREATE TABLE later (id INT); INSERT INTO later VALUES (1)");
    // A login of its own, so that the kill meets no other connection.
    TestMariaDb::exec("CREATE USER IF NOT EXISTS 'engine_kill'@'%' IDENTIFIED BY 'kill-secret';"
                      "GRANT ALL PRIVILEGES ON *.* TO 'engine_kill'@'%'");
    connectSource("engine_kill", "kill-secret");
    const auto killSource = [] {
        for (const TestMariaDb::Row& row : TestMariaDb::query(
                 "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'engine_kill'"))
            TestMariaDb::exec("KILL CONNECTION " + row.at(0).value());
    };
    RunOptions options;
    options.readLimits.chunkRows = 2;
    options.reconnectDelays = {std::chrono::milliseconds(10), std::chrono::milliseconds(10)};
    options.onCall = [&](ConsoleWindow&, const std::string& line) {
        if (line == "SetTitle Converting Table: [BIG] 2 rows converted..." ||
            line == "SetTitle Converting Table: [KEYED] 3 rows converted...")
            killSource();
    };

    const auto window = convert({"big", "keyed", "later"}, options);

    EXPECT_EQ(messageTexts(*window),
              std::vector<std::string>{"MySQL to ORACLE conversion completed successfully."});
    const std::vector<std::string> reconnecting =
        callsOf(*window, "SetTitle MySQL connection lost: reconnecting (1 of 2)...");
    EXPECT_EQ(reconnecting.size(), 2u);
    const auto ids = [this](const std::string& table) {
        std::multiset<std::string> values;
        for (const OracleRow& row : oracleRows(table))
            values.insert(row.at(0).value_or("NULL"));
        return values;
    };
    EXPECT_EQ(ids("BIG"), (std::multiset<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(ids("KEYED"),
              (std::multiset<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(ids("LATER"), std::multiset<std::string>{"1"});
}

// Oracle goes away in the middle of a table: the lost session ends that table with one
// message instead of one per remaining row, what was committed stays, and the run ends.
TEST_F(TableConversionTest, OracleGoneInTheMiddleOfATable) {
    sourceSql("CREATE TABLE big (id INT); INSERT INTO big VALUES (1), (2), (3), (4), (5);"
              "CREATE TABLE later (id INT); INSERT INTO later VALUES (1)");
    OracleSimState* sim = m_sim.get();
    RunOptions options;
    options.onCall = [sim](ConsoleWindow&, const std::string& line) {
        if (line == "SetTitle Converting Table: [BIG] 2 rows converted...")
            sim->setUnavailable(true);
    };

    const auto window = convert({"big", "later"}, options);

    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0], HasSubstr("ORA-03113"));
    EXPECT_THAT(texts[1], HasSubstr("ORA-0"));
    EXPECT_EQ(texts[2], "MySQL to ORACLE conversion completed with errors: 0 of 2 Table(s) are "
                        "converted, 2 Table(s) failed and 3 row(s) were not copied.");
    sim->setUnavailable(false);
    EXPECT_EQ(oracleRows("BIG").size(), 2u);
    EXPECT_FALSE(oracleTableExists("LATER"));
}

struct CreateRetryCase {
    const char* name;
    std::vector<std::pair<int, int>> failures; // statement number and ORA error
    const char* shownText;                     // part of the one message, or empty
    std::size_t rowsArriving;
    const char* completion; // part of the completion message when a message was shown
};

void PrintTo(const CreateRetryCase& c, std::ostream* out) {
    *out << c.name;
}

class CreateRetryTest : public EngineFixture,
                        public testing::WithParamInterface<CreateRetryCase> {};

// An invalid table name at the create is retried once without the schema; when the retry
// fails the table is given up with Oracle's text and the run goes on. A row that the quoted
// name still does not take is the row's own failure: it is counted and the rest follow.
TEST_P(CreateRetryTest, InvalidNameIsRetriedWithoutTheSchema) {
    const CreateRetryCase& c = GetParam();
    sourceSql("CREATE TABLE t (id INT); INSERT INTO t VALUES (1), (2), (3);"
              "CREATE TABLE after_t (id INT); INSERT INTO after_t VALUES (1)");
    for (const auto& [nth, ora] : c.failures)
        failStatement(nth, ora, "ORA-" + std::to_string(ora) + ": injected failure");

    const auto window = convert({"t", "after_t"});

    const std::vector<ReceivedStatement> received = statements();
    ASSERT_GE(received.size(), 6u);
    EXPECT_EQ(received[3].text, "SELECT COUNT(1)  FROM USER_TABLES WHERE TABLE_NAME = 'T'");
    EXPECT_EQ(received[4].text, "DROP TABLE \"T\"");
    EXPECT_EQ(received[5].text, "CREATE TABLE \"T\"(\"ID\" VARCHAR2(11))");

    const std::vector<std::string> texts = messageTexts(*window);
    if (std::string(c.shownText).empty()) {
        EXPECT_EQ(texts, std::vector<std::string>{kSuccess});
    } else {
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_THAT(texts[0], HasSubstr(c.shownText));
        EXPECT_THAT(texts[1], HasSubstr(c.completion));
        if (c.rowsArriving == 0) {
            // The activity bar moves again after the message.
            const std::vector<std::string> lines = window->lines();
            const auto shown =
                std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                    return line.find(c.shownText) != std::string::npos;
                });
            ASSERT_NE(shown, lines.end());
            EXPECT_EQ(*(shown + 1), "StartActivityTimer");
        }
    }
    EXPECT_EQ(oracleRows("T").size(), c.rowsArriving);
    EXPECT_EQ(oracleRows("AFTER_T").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateRetryTest,
                         testing::Values(
                             // The retried table is filled with its name quoted.
                             CreateRetryCase{"RetrySucceeds", {{3, 903}}, "", 3, ""},
                             CreateRetryCase{"RetryCreateFails",
                                             {{3, 903}, {6, 1031}},
                                             "ORA-1031: injected",
                                             0,
                                             "1 of 2 Table(s) are converted, 1 Table(s) failed"},
                             // The first row and its quoted retry both fail: that row stays behind,
                             // the others arrive.
                             CreateRetryCase{
                                 "FirstRowRefusedTwice",
                                 {{3, 903}, {7, 942}, {8, 942}},
                                 "ORA-942: injected",
                                 2,
                                 "2 of 2 Table(s) are converted, 0 Table(s) failed and 1 row(s)"}),
                         [](const testing::TestParamInfo<CreateRetryCase>& param) {
                             return std::string(param.param.name);
                         });

enum class Language { Classic, Oracle23ai, German };

struct WordingCase {
    const char* name;
    Language language;
};

void PrintTo(const WordingCase& c, std::ostream* out) {
    *out << c.name;
}

class WordingTest : public EngineFixture, public testing::WithParamInterface<WordingCase> {};

// Reworded and translated Oracle messages take the same branches as the classic English
// text: the retries, the data length message and the privilege message.
TEST_P(WordingTest, BranchesDoNotDependOnTheWording) {
    if (GetParam().language == Language::Oracle23ai)
        m_sim->setWording(OracleSimState::Wording::Oracle23ai);
    if (GetParam().language == Language::German)
        m_sim->setGermanMessages(true);
    sourceSql("CREATE TABLE `order` (id INT); INSERT INTO `order` VALUES (1), (2);"
              "CREATE TABLE `order items` (id INT); INSERT INTO `order items` VALUES (1);"
              "CREATE TABLE notes (t VARCHAR(4100));"
              "INSERT INTO notes VALUES ('a'), (REPEAT('x', 4001)), ('b');"
              "CREATE TABLE taken (id INT); INSERT INTO taken VALUES (1)");
    // Statements 1 to 9 carry ORDER (three for the table, three per row: the refused insert,
    // its retry, the commit), 10 to 14 ORDER ITEMS (quoted from its first row on), 15 to 22
    // NOTES; 25 creates TAKEN.
    failStatement(25, 955);

    const auto window = convert({"order", "order items", "notes", "taken"});

    const std::vector<std::string> expected = {
        "Data Length is too long.",
        "you don't have sufficient privilege to perform this operation on table [TAKEN].",
        "MySQL to ORACLE conversion completed with errors: 3 of 4 Table(s) are converted, 1 "
        "Table(s) failed and 1 row(s) were not copied.",
    };
    EXPECT_EQ(messageTexts(*window), expected);
    EXPECT_EQ(oracleRows("ORDER").size(), 2u);
    EXPECT_EQ(oracleRows("ORDER ITEMS").size(), 1u);
    EXPECT_EQ(oracleRows("NOTES").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordingTest,
                         testing::Values(WordingCase{"Classic", Language::Classic},
                                         WordingCase{"Oracle23ai", Language::Oracle23ai},
                                         WordingCase{"German", Language::German}),
                         [](const testing::TestParamInfo<WordingCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
