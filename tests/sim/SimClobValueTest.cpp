#include "tests/sim/SimFixture.h"

#include <optional>
#include <string>

namespace {

// SYSTEM.V with one column of every kind a value expression may land in.
class SimClobValues : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_FALSE(state->executeAs(
            "SYSTEM", "CREATE TABLE V(C CLOB, S VARCHAR2(10), W VARCHAR2(4000), F CHAR(5), "
                      "U VARCHAR2(3 CHAR), R RAW(4), N NUMBER, D DATE)"));
    }

    // Inserts the expression into one column and reads back what was stored there.
    OciOutcome insert(SimClient& client, const std::string& column, const std::string& value) {
        return client.execute("INSERT INTO V (" + column + ") VALUES (" + value + ")");
    }
    std::optional<std::string> stored(const std::string& column) const {
        const auto rows = state->rows("SYSTEM", "V");
        const auto columns = state->columns("SYSTEM", "V");
        EXPECT_EQ(rows.size(), 1u);
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == column && !rows.empty())
                return rows[0][i];
        return std::nullopt;
    }
};

std::string Literal(std::size_t bytes, char fill = 'x') {
    return "'" + std::string(bytes, fill) + "'";
}

struct ClobValueCase {
    const char* name;
    const char* column;
    std::string value;
    int ora; // 0: stored
    std::optional<std::string> stored = std::nullopt;
};

// Printed by name in test output instead of as raw bytes.
void PrintTo(const ClobValueCase& c, std::ostream* out) {
    *out << c.name;
}

const ClobValueCase kClobValueCases[] = {
    // The pieces of a long text, joined exactly.
    {"ToClob", "C", "TO_CLOB('abc')", 0, "abc"},
    {"PiecesJoined", "C", "TO_CLOB('ab')||TO_CLOB('cd')||TO_CLOB('e')", 0, "abcde"},
    {"DoubledQuotesInsidePieces", "C", "TO_CLOB('O''')||TO_CLOB('''Neil''s')", 0, "O''Neil's"},
    {"QuoteAlonePieces", "C", "TO_CLOB('''')||TO_CLOB('''')", 0, "''"},
    {"MultibyteCharactersInPieces", "C",
     "TO_CLOB('a\xC3\xA4')||TO_CLOB('\xE4\xB8\xAD')||TO_CLOB('\xF0\x9F\x90\x9F')", 0,
     "a\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x90\x9F"},
    {"BlanksKept", "C", "TO_CLOB(' a ')||' '||TO_CLOB('  ')", 0, " a    "},
    {"SpelledFreely", "C", "to_clob ( 'x' )||\n To_Clob('y')", 0, "xy"},
    {"TextAroundClob", "C", "'a'||TO_CLOB('b')||'c'", 0, "abc"},
    {"ClobOfClob", "C", "TO_CLOB(TO_CLOB('a')||'b')", 0, "ab"},
    {"SemicolonAndOperatorsInside", "C", "TO_CLOB(';')||TO_CLOB('||')", 0, ";||"},
    // NULL is empty in a concatenation; only an empty result is NULL.
    {"NullOperandsAreEmpty", "C", "NULL||TO_CLOB('a')||''||NULL", 0, "a"},
    {"AllOperandsNull", "C", "TO_CLOB('')||NULL||TO_CLOB(NULL)||''", 0, std::nullopt},
    {"ToClobOfEmpty", "C", "TO_CLOB('')", 0, std::nullopt},
    {"TextNullsIntoVarchar2", "S", "NULL||''", 0, std::nullopt},
    {"TextAndNullIntoVarchar2", "S", "''||'x'||NULL", 0, "x"},
    // Text and text is a VARCHAR2 with the SQL limit, wherever it goes.
    {"TextConcatenation", "S", "'ab'||'cd'", 0, "abcd"},
    {"TextConcatenationOf4000", "C", Literal(2000) + "||" + Literal(2000), 0,
     std::string(4000, 'x')},
    {"TextConcatenationOver4000", "C", Literal(3000) + "||" + Literal(1001), 1489},
    {"TextConcatenationOver4000IntoVarchar2", "W", Literal(4000) + "||'y'", 1489},
    {"LeftSideTooLongBeforeTheClob", "C", Literal(3000) + "||" + Literal(1001) + "||TO_CLOB('z')",
     1489},
    {"ToClobOfTooLongText", "C", "TO_CLOB(" + Literal(3000) + "||" + Literal(1001) + ")", 1489},
    {"ClobFirstHasNoLimit", "C", "TO_CLOB(" + Literal(3000) + ")||" + Literal(3000), 0,
     std::string(6000, 'x')},
    {"LiteralOver4000InPiece", "C", "TO_CLOB(" + Literal(4001) + ")", 1704},
    {"LiteralOver4000BesideClob", "C", "TO_CLOB('a')||" + Literal(4001), 1704},
    // A CLOB into a character column converts when it fits.
    {"ClobIntoVarchar2", "S", "TO_CLOB('abc')||TO_CLOB('de')", 0, "abcde"},
    {"ClobIntoVarchar2TooSmall", "S", "TO_CLOB('abcdef')||TO_CLOB('ghijk')", 12899},
    {"ClobOf4000IntoVarchar2", "W", "TO_CLOB(" + Literal(2000) + ")||" + Literal(2000), 0,
     std::string(4000, 'x')},
    {"ClobOver4000IntoVarchar2", "W", "TO_CLOB(" + Literal(2500) + ")||" + Literal(2500), 22835},
    {"ClobOver4000IntoSmallVarchar2", "S", "TO_CLOB(" + Literal(4000) + ")||'x'", 22835},
    {"ClobIntoCharPadded", "F", "TO_CLOB('ab')", 0, "ab   "},
    {"ClobIntoCharTooSmall", "F", "TO_CLOB('abc')||'def'", 12899},
    {"ClobIntoCharacterLengthColumn", "U", "TO_CLOB('\xC3\xA4\xC3\xB6')||'\xC3\xBC'", 0,
     "\xC3\xA4\xC3\xB6\xC3\xBC"},
    {"NullClobIntoVarchar2", "S", "TO_CLOB('')", 0, std::nullopt},
    // Other types take no CLOB, not even a NULL one.
    {"ClobIntoRaw", "R", "TO_CLOB('AB')", 932},
    {"NullClobIntoRaw", "R", "TO_CLOB(NULL)", 932},
    {"ClobIntoNumber", "N", "TO_CLOB('1')", 932},
    {"ClobIntoDate", "D", "TO_CLOB('01-JAN-2024')", 932},
    {"TextConcatenationIntoRaw", "R", "'AB'||'CD'", 0, "ABCD"},
    // How the expression is written.
    {"ToClobWithoutArgument", "C", "TO_CLOB()", 938},
    {"ToClobWithTwoArguments", "C", "TO_CLOB('a', 'b')", 3001},
    {"ToClobUnclosed", "C", "TO_CLOB('a' 'b')", 907},
    {"NothingAfterOperator", "C", "'a'||", 936},
    {"NumberInConcatenation", "C", "'a'||1", 3001},
    {"ToClobOfNumber", "C", "TO_CLOB(1)", 3001},
    {"Arithmetic", "C", "TO_CLOB('a')+'b'", 3001},
    {"ColumnInConcatenation", "C", "TO_CLOB('a')||C", 984},
};

class SimClobValueCases : public SimClobValues,
                          public ::testing::WithParamInterface<ClobValueCase> {};

TEST_P(SimClobValueCases, AreWorkedOutAsOracleDoes) {
    const ClobValueCase& c = GetParam();
    SimClient client;
    ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());
    const OciOutcome outcome = insert(client, c.column, c.value);
    ASSERT_EQ(outcome.ora, c.ora) << outcome.text;
    if (c.ora) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", c.ora);
        EXPECT_EQ(outcome.text.rfind(prefix, 0), 0u) << outcome.text;
        ASSERT_TRUE(client.commit().ok());
        EXPECT_TRUE(state->rows("SYSTEM", "V").empty());
        return;
    }
    ASSERT_TRUE(client.commit().ok());
    EXPECT_EQ(stored(c.column), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, SimClobValueCases, ::testing::ValuesIn(kClobValueCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SimClobValues, MillionBytesArriveFromTwoHundredFiftyPieces) {
    // Quotes, blanks and characters of two, three and four bytes, 16 bytes in all.
    const std::string unit = "a'\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x90\x9F b''c";
    ASSERT_EQ(unit.size(), 16u);
    std::string expected;
    std::string sql = "INSERT INTO V (C) VALUES (";
    for (int piece = 0; piece < 250; ++piece) {
        std::string text;
        for (int i = 0; i < 250; ++i)
            text += unit;
        text[0] = static_cast<char>('A' + piece % 26); // no two pieces alike
        expected += text;
        std::string quoted;
        for (const char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        sql += (piece ? "||" : "") + std::string("TO_CLOB('") + quoted + "')";
    }
    sql += ")";
    ASSERT_EQ(expected.size(), 1000000u);

    SimClient client;
    ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());
    run(client, sql);
    run(client, "COMMIT");
    const auto rows = state->rows("SYSTEM", "V");
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0][0].has_value());
    EXPECT_EQ(rows[0][0]->size(), expected.size());
    EXPECT_TRUE(*rows[0][0] == expected) << "the stored CLOB differs from the pieces joined";
    EXPECT_TRUE(state->statements().front().text == sql);
}

TEST_F(SimClobValues, MessagesNameTheSizes) {
    SimClient client;
    ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());
    EXPECT_EQ(insert(client, "C", Literal(4000) + "||'y'").text,
              "ORA-01489: result of string concatenation is too long\n");
    EXPECT_EQ(insert(client, "W", "TO_CLOB(" + Literal(4000) + ")||'\xC3\xA4'").text,
              "ORA-22835: Buffer too small for CLOB to CHAR or BLOB to RAW conversion (actual: "
              "4002, maximum: 4000)\n");
    EXPECT_EQ(insert(client, "S", "TO_CLOB('abcdef')||'\xC3\xA4\xC3\xA4\xC3\xA4'").text,
              "ORA-12899: value too large for column \"SYSTEM\".\"V\".\"S\" (actual: 12, maximum: "
              "10)\n");
    EXPECT_EQ(insert(client, "R", "TO_CLOB('AB')").text,
              "ORA-00932: inconsistent datatypes: expected BINARY got CLOB\n");
    EXPECT_EQ(insert(client, "C", "TO_CLOB()").text,
              "ORA-00938: not enough arguments for function\n");

    state->setWording(OracleSimState::Wording::Oracle23ai);
    EXPECT_EQ(insert(client, "C", Literal(4000) + "||'y'").text,
              "ORA-01489: result of string concatenation is too long\n"
              "Help: https://docs.oracle.com/error-help/db/ora-01489/\n");
    state->setGermanMessages(true);
    EXPECT_EQ(insert(client, "W", "TO_CLOB(" + Literal(4000) + ")||'y'").ora, 22835);
}

TEST_F(SimClobValues, ExtendedStringSizeRaisesTheLimits) {
    state->setExtendedStringSize(true);
    SimClient client;
    ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());
    run(client, "INSERT INTO V (C) VALUES (" + Literal(20000) + "||" + Literal(12767) + ")");
    EXPECT_EQ(insert(client, "C", Literal(20000) + "||" + Literal(12768)).ora, 1489);
    EXPECT_EQ(insert(client, "W", "TO_CLOB(" + Literal(4001) + ")").ora, 12899);
    EXPECT_EQ(insert(client, "W", "TO_CLOB(" + Literal(32767) + ")||'y'").text,
              "ORA-22835: Buffer too small for CLOB to CHAR or BLOB to RAW conversion (actual: "
              "32768, maximum: 32767)\n");
    run(client, "COMMIT");
    EXPECT_EQ(state->rows("SYSTEM", "V").at(0).at(0), std::string(32767, 'x'));
}

} // namespace
