// Awkward input end to end, MariaDB to the Oracle simulator: names full of characters that
// need quoting on one side or the other, thousands of tables, an empty table and a value far
// too long for an Oracle literal. Each run ends in bounded time, keeps what it committed and
// says truthfully what it converted.

#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"
#include "source/SourceConnection.h"
#include "tests/convert/Utf8Check.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/TestMariaDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/oracle-sim/SqlParser.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

const char* const kSuccess = "MySQL to ORACLE conversion completed successfully.";

std::string backquoted(const std::string& name) {
    std::string quoted = "`";
    for (char c : name) {
        quoted += c;
        if (c == '`')
            quoted += '`';
    }
    return quoted + "`";
}

class BadInputTest : public FaultFixture {
protected:
    void TearDown() override {
        if (!m_ownDatabase.empty())
            TestMariaDb::exec("DROP DATABASE IF EXISTS " + backquoted(m_ownDatabase));
        FaultFixture::TearDown();
    }

    // Makes a database of the given name current for the run in place of the fixture's.
    void useDatabase(const std::string& name) {
        m_ownDatabase = name;
        TestMariaDb::exec("DROP DATABASE IF EXISTS " + backquoted(name) + "; CREATE DATABASE " +
                          backquoted(name) + " CHARACTER SET utf8mb4");
        m_database = name;
        m_context->Source().UseDatabase(name);
    }

    std::string m_ownDatabase;
};

struct AwkwardTable {
    const char* mysqlName;
    // Whether Oracle can hold a table of this name at all: a double quote cannot stand inside
    // a quoted Oracle identifier.
    bool oracleAcceptsName;
};

// Tables and columns whose names hold blanks, quotes, backquotes, double quotes, brackets,
// non-ASCII letters and symbols, in a database whose name holds them too. MariaDB keeps
// identifiers in three-byte UTF-8, so an emoji never reaches the program as a name: the
// server refuses it already. Every table whose
// name Oracle can hold arrives with all its rows and values; the one it cannot hold is
// reported and counted as failed, and nothing else is lost.
TEST_F(BadInputTest, AwkwardNamesOfDatabaseTablesAndColumns) {
    EXPECT_THROW(TestMariaDb::exec("CREATE DATABASE `faults 🐟`"), std::runtime_error);
    useDatabase("faults db 'q' `b` \"d\" [x] é ☃");
    const std::vector<AwkwardTable> tables = {
        {"order items", true},  {"o'neil's", true},    {"back`quote", true},  {"[bracketed]", true},
        {"café ünïcode", true}, {"snow ☃ 中文", true}, {"say \"hi\"", false},
    };
    const std::string columns = "(`id` INT PRIMARY KEY, `first name` VARCHAR(20), "
                                "`o'col` VARCHAR(10), `back``col` INT, `dq\"col` VARCHAR(5), "
                                "`[br]` TEXT, `straße` VARCHAR(10), `☃ Ωmega` VARCHAR(10) UNIQUE)";
    const std::string values = "(1, 'Ann', 'it''s', 7, 'a\"b', '[x]', 'groß', '🐟'),"
                               "(2, NULL, '', NULL, NULL, NULL, 'ß', 'two')";
    std::string sql;
    std::vector<std::string> names;
    for (const AwkwardTable& table : tables) {
        names.push_back(table.mysqlName);
        sql += "CREATE TABLE " + backquoted(table.mysqlName) + " " + columns + ";";
        sql += "INSERT INTO " + backquoted(table.mysqlName) + " VALUES " + values + ";";
    }
    TestMariaDb::exec("USE " + backquoted(m_database) + "; " + sql);
    ASSERT_EQ(std::set<std::string>(names.begin(), names.end()), [this] {
        const std::vector<std::string> listed = m_context->Source().ListTables();
        return std::set<std::string>(listed.begin(), listed.end());
    }());

    const auto window = convertWithin(120s, names);

    const OracleRow first = {"1", "Ann", "it's", "7", "a\"b", "[x]", "groß", "🐟"};
    const OracleRow second = {"2",          std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, "ß",          "two"};
    int failed = 0;
    for (const AwkwardTable& table : tables) {
        const std::string oracleName = OracleTableName(table.mysqlName);
        SCOPED_TRACE(oracleName);
        if (!table.oracleAcceptsName) {
            ++failed;
            EXPECT_FALSE(oracleTableExists(oracleName));
            continue;
        }
        EXPECT_EQ(oracleRows(oracleName), (std::vector<OracleRow>{first, second}));
        std::vector<std::string> columnNames;
        for (const OracleSimState::Column& column : oracleColumns(oracleName))
            columnNames.push_back(column.name);
        EXPECT_EQ(columnNames, (std::vector<std::string>{"ID", "FIRST NAME", "O'COL", "BACK`COL",
                                                         "DQCOL", "[BR]", "STRAßE", "☃ ΩMEGA"}))
            << "column names as the column list writes them";
    }
    const std::vector<std::string> texts = messageTexts(*window);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), completionText(static_cast<int>(tables.size()),
                                           static_cast<int>(tables.size()) - failed, failed, 0));
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(failed) + 1) << testing::PrintToString(texts);
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Table names built from the pieces that break statements: quotes of three kinds, comment
// starts, statement ends, parentheses, blanks, reserved words and letters of one to three
// bytes. Seeded, so a failure can be replayed.
std::vector<std::string> generatedHostileNames(std::size_t count, unsigned seed) {
    static const std::vector<std::string> pieces = {
        "a",     "Z", "9",  " ", "'",      "\"",   "`",  "--", ";",      "(",
        ")",     ",", ".",  "_", "$",      "#",    "\\", "/*", "select", "drop",
        "order", "é", "中", "☃", "values", "into", "ß",  "*/", "=",      "'||'"};
    std::mt19937 random(seed);
    std::set<std::string> names;
    while (names.size() < count) {
        std::string name;
        const int length = std::uniform_int_distribution<int>(1, 7)(random);
        for (int i = 0; i < length; ++i)
            name +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        // MySQL allows no name that ends with a blank.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty())
            names.insert(name);
    }
    return {names.begin(), names.end()};
}

// What a recorded statement acts on, worked out with the simulator's own parser: the Oracle
// name of a table, or nothing for COMMIT.
struct StatementTarget {
    enum class Kind { Existence, Table, Commit, Other } kind = Kind::Other;
    std::string table;
};

StatementTarget targetOf(const std::string& text) {
    using namespace oraclesim;
    const SqlStatement statement = parseSql(text, ParserRules{});
    StatementTarget target;
    const auto inSystem = [&](const TableName& name) {
        target.kind = !name.schema || *name.schema == "SYSTEM" ? StatementTarget::Kind::Table
                                                               : StatementTarget::Kind::Other;
        target.table = name.name;
    };
    if (const auto* select = std::get_if<SelectStatement>(&statement)) {
        if (select->from.name == "USER_TABLES" && select->conditions.size() == 1 &&
            select->conditions[0].first == "TABLE_NAME") {
            target.kind = StatementTarget::Kind::Existence;
            target.table = select->conditions[0].second.value;
        }
    } else if (const auto* drop = std::get_if<DropTableStatement>(&statement)) {
        inSystem(drop->table);
    } else if (const auto* create = std::get_if<CreateTableStatement>(&statement)) {
        inSystem(create->table);
    } else if (const auto* insert = std::get_if<InsertStatement>(&statement)) {
        inSystem(insert->table);
        if (insert->columns)
            target.kind = StatementTarget::Kind::Other;
    } else if (std::holds_alternative<CommitStatement>(statement)) {
        target.kind = StatementTarget::Kind::Commit;
    }
    return target;
}

// Hostile table, column and value texts, converted twice. Whatever the names hold, every
// statement acts only on the Oracle table of the MySQL table in hand, in list order; a table
// whose Oracle name cannot exist or was taken earlier in the run sends nothing; Oracle tables
// of other origins keep their rows; and every row of a converted table arrives equal.
TEST_F(BadInputTest, HostileNamesAndValuesTouchOnlyTheTableInHand) {
    useDatabase("faults_hostile");
    std::vector<std::string> candidates = {
        "orders",
        "orders archive",
        "ORDERS",
        "Orders",
        "o'neil",
        "x'; DROP TABLE victim; --",
        "victim\"--",
        "say \"hi\"",
        "back`quote",
        "semi;colon",
        "paren (a,b)",
        "y (id,v) values ('9','x')--",
        "select",
        "table",
        "order by",
        "-- comment",
        "/* c */",
        std::string(64, 'a'),
        std::string(30, 'p') + "_one",
        std::string(30, 'p') + "_two",
        repeat("é", 64),
        repeat("é", 63) + "x",
        repeat("中", 48),
        repeat("中", 47) + "z",
        repeat("☃", 30) + "'",
    };
    for (std::string& name : generatedHostileNames(40, 20261212))
        candidates.push_back(std::move(name));

    // Tables of other origins, among them the names the hostile ones aim at.
    const std::vector<std::string> bystanders = {"VICTIM", "BYSTANDER", "Y"};
    for (const std::string& bystander : bystanders) {
        const std::string table = "\"SYSTEM\".\"" + bystander + "\"";
        ASSERT_EQ(m_sim->executeAs("SYSTEM", "CREATE TABLE " + table + "(X VARCHAR2(10))"),
                  std::nullopt);
        ASSERT_EQ(m_sim->executeAs("SYSTEM", "INSERT INTO " + table + " VALUES ('kept')"),
                  std::nullopt);
    }

    const std::string columns = "(`id` INT PRIMARY KEY, `v'al\"ue--` VARCHAR(200), "
                                "`select` TEXT, `a b; c` VARCHAR(20))";
    const std::string values =
        "(1, '''); DROP TABLE \"SYSTEM\".\"VICTIM\"; --', '  padded '' , text  ', '\"'),"
        "(2, 'a\\nb\\\\c [x] é中☃🐟', NULL, ''),"
        "(3, 'NULL', '''||''', '--')";
    std::vector<std::string> tables;
    for (const std::string& name : candidates) {
        try {
            TestMariaDb::exec("USE " + backquoted(m_database) + "; CREATE TABLE " +
                              backquoted(name) + " " + columns + "; INSERT INTO " +
                              backquoted(name) + " VALUES " + values);
            tables.push_back(name);
        } catch (const std::runtime_error&) {
            // A name MySQL itself refuses never reaches the converter.
        }
    }
    ASSERT_GE(tables.size(), 50u);

    // The table that takes each Oracle name is the first of the list with it; later ones,
    // and names Oracle cannot hold, are refused.
    std::vector<std::string> expectedOrder;
    std::map<std::string, std::string> takenBy;
    int refused = 0;
    for (const std::string& name : tables) {
        const std::string oracleName = OracleTableName(name);
        if (oracleName.find('"') != std::string::npos || takenBy.count(oracleName) != 0) {
            ++refused;
            continue;
        }
        takenBy[oracleName] = name;
        expectedOrder.push_back(oracleName);
    }
    ASSERT_GT(refused, 5);

    std::size_t seen = 0;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto window = convertWithin(300s, tables);

        const std::vector<ReceivedStatement> received = statements();
        std::vector<std::string> order;
        std::string inHand;
        for (std::size_t i = seen; i < received.size(); ++i) {
            const ReceivedStatement& statement = received[i];
            StatementTarget target;
            try {
                target = targetOf(statement.text);
            } catch (const oraclesim::OraError&) {
                // A statement that does not parse changed nothing; Oracle must have said so.
                EXPECT_NE(statement.ora, 0) << statement.text;
                continue;
            }
            switch (target.kind) {
            case StatementTarget::Kind::Existence:
                inHand = target.table;
                order.push_back(inHand);
                break;
            case StatementTarget::Kind::Table:
                EXPECT_EQ(target.table, inHand) << statement.text;
                break;
            case StatementTarget::Kind::Commit:
                break;
            case StatementTarget::Kind::Other:
                ADD_FAILURE() << "unexpected statement: " << statement.text;
                break;
            }
        }
        seen = received.size();
        EXPECT_EQ(order, expectedOrder);

        const std::vector<std::string> texts = messageTexts(*window);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(refused) + 1)
            << testing::PrintToString(texts);
        EXPECT_EQ(texts.back(),
                  completionText(static_cast<int>(tables.size()),
                                 static_cast<int>(tables.size()) - refused, refused, 0));

        for (const std::string& bystander : bystanders)
            EXPECT_EQ(oracleRows(bystander), (std::vector<OracleRow>{{"kept"}})) << bystander;
        for (const auto& [oracleName, mysqlName] : takenBy) {
            std::vector<OracleRow> expected;
            for (TestMariaDb::Row row :
                 TestMariaDb::query("SELECT * FROM " + backquoted(m_database) + "." +
                                    backquoted(mysqlName) + " ORDER BY id")) {
                // Oracle keeps no empty text: '' is NULL there.
                for (std::optional<std::string>& value : row) {
                    if (value && value->empty())
                        value.reset();
                }
                expected.push_back(row);
            }
            EXPECT_EQ(oracleRows(oracleName), expected) << mysqlName;
        }
        EXPECT_EQ(m_sim->tables().size(), takenBy.size() + bystanders.size());
    }
}

// A sample database's picture table: a BLOB holding a PNG (zero bytes, bytes that are no
// UTF-8), a BINARY(16) key and a VARBINARY. A row whose binary value cannot arrive as it is
// stays out, is counted, and one message at the end of the table says how many and why; rows
// whose binary values are UTF-8 text arrive byte for byte.
TEST_F(BadInputTest, BinaryValuesThatCannotTravelAsText) {
    sourceSql("CREATE TABLE pictures (id BINARY(16) PRIMARY KEY, png BLOB, tag VARBINARY(20),"
              " note VARCHAR(20));"
              "INSERT INTO pictures VALUES"
              " ('abcdefghijklmnop', 'plain text', 'tag', 'a'),"
              " ('abcdefghijklmnoq', X'89504E470D0A1A0A0000000D49484452', 'x', 'b'),"
              " (X'00112233445566778899AABBCCDDEEFF', 'ok', 't', 'c'),"
              " ('abcdefghijklmnor', 'ok', X'C328', 'd'),"
              " ('abcdefghijklmnos', NULL, NULL, 'e'),"
              " ('abcdefghijklmnot', 'Grüße ☃', X'E282AC', 'f'),"
              " ('abcdefghijklmnou', CONCAT(REPEAT('x', 5000), X'00', 'tail'), 'big', 'g');"
              "CREATE TABLE after_pictures (id INT); INSERT INTO after_pictures VALUES (1)");

    const auto window = convertWithin(60s, {"pictures", "after_pictures"});

    const std::vector<std::string> expected = {
        "pictures: 4 row(s) were not copied because a binary value holds a zero byte or bytes "
        "that are not UTF-8 text, which no ORACLE text literal can carry.",
        completionText(2, 2, 0, 4),
    };
    EXPECT_EQ(messageTexts(*window), expected);
    const std::vector<OracleRow> arrived = oracleRows("PICTURES");
    const std::vector<OracleRow> expectedRows = {
        {"abcdefghijklmnop", "plain text", "tag", "a"},
        {"abcdefghijklmnos", std::nullopt, std::nullopt, "e"},
        {"abcdefghijklmnot", "Grüße ☃", "€", "f"},
    };
    EXPECT_EQ(arrived, expectedRows);
    EXPECT_EQ(oracleRows("AFTER_PICTURES"), (std::vector<OracleRow>{{"1"}}));
    for (const ReceivedStatement& statement : statements()) {
        EXPECT_EQ(statement.text.find('\0'), std::string::npos);
        EXPECT_TRUE(testutf8::IsWellFormedUtf8(statement.text)) << statement.text;
    }
}

// Names of 64 characters of two bytes (and the longest CJK names MariaDB can store) for the
// database and its tables: the run converts them instead of ending silently or refusing
// them.
TEST_F(BadInputTest, LongestNamesOfDatabaseAndTables) {
    useDatabase(repeat("é", 64));
    const std::vector<std::string> names = {repeat("é", 64), repeat("中", 48),
                                            std::string(64, 'x')};
    for (const std::string& name : names)
        sourceSql("CREATE TABLE " + backquoted(name) + " (id INT PRIMARY KEY, v VARCHAR(5)); " +
                  "INSERT INTO " + backquoted(name) + " VALUES (1, 'v')");

    const auto window = convertWithin(60s, names);

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    EXPECT_EQ(oracleRows(repeat("É", 15)), (std::vector<OracleRow>{{"1", "v"}}));
    EXPECT_EQ(oracleRows(repeat("中", 10)), (std::vector<OracleRow>{{"1", "v"}}));
    EXPECT_EQ(oracleRows(std::string(30, 'X')), (std::vector<OracleRow>{{"1", "v"}}));
}

// A single quote in a table name must not break the statements that carry the name inside a
// text literal: converting such a table a second time replaces the first copy, as for any
// other table.
TEST_F(BadInputTest, TableWithAQuoteInItsNameConvertsTwice) {
    sourceSql("CREATE TABLE `o'neil's` (id INT PRIMARY KEY); INSERT INTO `o'neil's` VALUES (1)");
    const auto first = convertWithin(60s, {"o'neil's"});
    ASSERT_EQ(messageTexts(*first), std::vector<std::string>{kSuccess});
    sourceSql("INSERT INTO `o'neil's` VALUES (2)");

    const auto second = convertWithin(60s, {"o'neil's"});

    EXPECT_EQ(messageTexts(*second), std::vector<std::string>{kSuccess});
    EXPECT_EQ(oracleRows("O'NEIL'S"), (std::vector<OracleRow>{{"1"}, {"2"}}));
}

// 2,000 tables in one database: all are listed, and a selection that reaches past the first
// 1,700 list slots is converted, every table with its row.
TEST_F(BadInputTest, TwoThousandTablesInOneDatabase) {
    constexpr int kTables = 2000;
    useDatabase("faults_many_tables");
    std::string sql;
    for (int i = 0; i < kTables; ++i) {
        const std::string name = "t" + std::to_string(10000 + i);
        sql += "CREATE TABLE " + name + " (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=MEMORY;";
        sql += "INSERT INTO " + name + " VALUES (" + std::to_string(i) + ", '" + name + "');";
    }
    sourceSql(sql);

    std::vector<std::string> listed = m_context->Source().ListTables();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kTables));
    std::vector<std::string> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), "t10000");
    EXPECT_EQ(sorted.back(), "t11999");
    EXPECT_EQ(std::set<std::string>(sorted.begin(), sorted.end()).size(), sorted.size());

    // Every 50th item and the last ten, as listed.
    RunOptions options;
    options.checked.assign(listed.size(), false);
    std::vector<std::string> chosen;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i % 50 == 0 || i + 10 >= listed.size()) {
            options.checked[i] = true;
            chosen.push_back(listed[i]);
        }
    }

    const auto window = convertWithin(300s, listed, options);

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    for (const std::string& name : chosen) {
        const std::vector<OracleRow> rows = oracleRows(OracleTableName(name));
        ASSERT_EQ(rows.size(), 1u) << name;
        EXPECT_EQ(rows[0][1], name);
    }
    EXPECT_EQ(m_sim->tables().size(), chosen.size());
    EXPECT_EQ(window->progressText(), std::to_string(chosen.size()) + " of " +
                                          std::to_string(chosen.size()) +
                                          " Table(s) are converted.");
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_FALSE(window->isChecked(static_cast<int>(i))) << i;
}

// A table without rows, and a table whose one row holds 1 MB of text: far more than the 4,000
// bytes Oracle takes in a text literal, so it travels in pieces. The empty table is created and
// counted; the long row arrives whole; the run does not stall on the large statement.
TEST_F(BadInputTest, EmptyTableAndOneMegabyteText) {
    sourceSql("CREATE TABLE empty_t (id INT PRIMARY KEY, note TEXT);"
              "CREATE TABLE huge_t (id INT PRIMARY KEY, body LONGTEXT);"
              "INSERT INTO huge_t VALUES (1, REPEAT('abcdefgh', 131072))");

    const auto window = convertWithin(120s, {"empty_t", "huge_t"});

    EXPECT_EQ(messageTexts(*window), std::vector<std::string>{kSuccess});
    EXPECT_TRUE(oracleTableExists("EMPTY_T"));
    EXPECT_TRUE(oracleRows("EMPTY_T").empty());
    std::string body;
    for (int i = 0; i < 131072; ++i)
        body += "abcdefgh";
    EXPECT_TRUE(oracleRows("HUGE_T") == (std::vector<OracleRow>{{"1", body}}));
    const std::vector<std::string> titles = callsOf(*window, "SetTitle");
    EXPECT_THAT(titles,
                testing::Contains("SetTitle Converting Table: [EMPTY_T] 0 rows converted..."));
    EXPECT_THAT(titles,
                testing::Contains("SetTitle Converting Table: [HUGE_T] 1 rows converted..."));
    EXPECT_EQ(window->tableBarPosition(), 2);
}

} // namespace
