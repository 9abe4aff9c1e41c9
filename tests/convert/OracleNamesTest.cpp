#include "convert/OracleNames.h"
#include "convert/Utf8.h"
#include "tests/convert/Utf8Check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The table creation upper-cases in place; the checks want the result as a value.
std::string upperCased(std::string text) {
    UpperCaseUtf8InPlace(text);
    return text;
}

struct NameCase {
    const char* name;
    std::string input;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << c.name;
}

const std::string k20 = "abcdefghijklmnopqrst";
const std::string k30 = "abcdefghijklmnopqrstuvwxyz0123";
const std::string k30Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

const NameCase kColumnNames[] = {
    {"Plain", "id", "ID"},
    {"InnerBlank", "first name", "FIRST NAME"},
    {"MixedCase", "eMail_Address", "EMAIL_ADDRESS"},
    // Up to 20 bytes after trimming the name is used as stored, blanks and all.
    {"ShortKeepsBlanks", "  id  ", "  ID  "},
    {"ShortKeepsTab", "\tid", "\tID"},
    {"Exactly20", k20, "ABCDEFGHIJKLMNOPQRST"},
    {"Exactly20KeepsBlanks", " " + k20 + " ", " ABCDEFGHIJKLMNOPQRST "},
    // From 21 bytes on the name is trimmed, and cut to 30 bytes.
    {"Exactly21", k20 + "u", "ABCDEFGHIJKLMNOPQRSTU"},
    {"Exactly21Trimmed", "  " + k20 + "u \r\n", "ABCDEFGHIJKLMNOPQRSTU"},
    {"Exactly30", k30, k30Upper},
    {"Exactly31Cut", k30 + "4", k30Upper},
    {"LongTrimmedThenCut", "   " + k30 + "456789   ", k30Upper},
    {"InnerBlanksStayWhenCut", "customer billing address line one",
     "CUSTOMER BILLING ADDRESS LINE "},
    // Double quotes go; a name of exactly two of them becomes two underscores.
    {"TwoDoubleQuotes", "\"\"", "__"},
    {"QuotedName", "\"code\"", "CODE"},
    {"QuoteInside", "a\"b", "AB"},
    {"QuotesAfterCut", "\"" + k30 + "\"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012"},
    {"FourDoubleQuotes", "a\"\"\"\"b", "AB"},
    // Leading blanks that would take a short name past 30 bytes are dropped, as Oracle
    // accepts no longer name.
    {"ShortNameBlanksBeyond30", std::string(30, ' ') + "a", "A"},
    {"ShortNameBlanksUpTo30", std::string(29, ' ') + "a", std::string(29, ' ') + "A"},
    // Non-ASCII letters are upper-cased too.
    {"Latin1", "ñandú_größe", "ÑANDÚ_GRÖßE"},
    {"LatinExtended", "łódź_țară_čaj", "ŁÓDŹ_ȚARĂ_ČAJ"},
    {"Greek", "όνομα_πελάτης", "ΌΝΟΜΑ_ΠΕΛΆΤΗΣ"},
    {"FinalSigma", "λόγος", "ΛΌΓΟΣ"},
    {"Cyrillic", "имя_клиента_ёж", "ИМЯ_КЛИЕНТА_ЁЖ"},
    {"Vietnamese", "tên_người", "TÊN_NGƯỜI"},
    {"CjkAndEmojiUnchanged", "名前😀", "名前😀"},
    // Cuts fall between characters: the character across byte 30 is left out whole.
    {"TwoByteAcrossCut", std::string(29, 'a') + "éz", std::string(29, 'A')},
    {"TwoByteEndsAtCut", std::string(28, 'a') + "éz", std::string(28, 'A') + "É"},
    {"ThreeByteAcrossCut", std::string(28, 'a') + "東z", std::string(28, 'A')},
    {"ThreeByteEndsAtCut", std::string(27, 'a') + "東z", std::string(27, 'A') + "東"},
    {"FourByteAcrossCut", std::string(27, 'a') + "😀", std::string(27, 'A')},
    {"CyrillicLong", "абвгдеёжзийклмнопр", "АБВГДЕЁЖЗИЙКЛМН"},
    {"CyrillicShortIsWhole", "абвгдеёжзий", "АБВГДЕЁЖЗИЙ"},
};

class OracleColumnNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(OracleColumnNameTest, DerivesTheName) {
    const NameCase& c = GetParam();
    const std::string name = OracleColumnName(c.input);
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), kOracleNameBytes);
    EXPECT_TRUE(testutf8::IsWellFormedUtf8(name));
    EXPECT_EQ(name.find('"'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ColumnNames, OracleColumnNameTest, testing::ValuesIn(kColumnNames),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct NamesCase {
    const char* name;
    std::vector<std::string> originals;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const NamesCase& c) {
    return out << c.name;
}

const std::string kLine = "customer_billing_address_line_"; // 30 bytes
const std::string kLineUpper = "CUSTOMER_BILLING_ADDRESS_LINE_";
const std::string kLin = "CUSTOMER_BILLING_ADDRESS_LIN";

const NamesCase kColumnNameLists[] = {
    {"NoCollisionKeepsEveryName",
     {"id", "  id  ", "customer_billing_address_line_one", "customer_shipping_address_line"},
     {"ID", "  ID  ", kLineUpper, "CUSTOMER_SHIPPING_ADDRESS_LINE"}},
    {"Empty", {}, {}},
    {"SameFirst30Bytes",
     {"notification_preference_email_enabled", "notification_preference_email_frequency"},
     {"NOTIFICATION_PREFERENCE_EMAIL_", "NOTIFICATION_PREFERENCE_EMAI_2"}},
    {"LongerThan30Each",
     {std::string(35, 'x'), std::string(31, 'x')},
     {std::string(30, 'X'), std::string(28, 'X') + "_2"}},
    {"Three", {kLine + "1", kLine + "2", kLine + "3"}, {kLineUpper, kLin + "_2", kLin + "_3"}},
    // The numbered name of the eleventh needs a byte more room.
    {"Eleven",
     {kLine + "a", kLine + "b", kLine + "c", kLine + "d", kLine + "e", kLine + "f", kLine + "g",
      kLine + "h", kLine + "i", kLine + "j", kLine + "k"},
     {kLineUpper, kLin + "_2", kLin + "_3", kLin + "_4", kLin + "_5", kLin + "_6", kLin + "_7",
      kLin + "_8", kLin + "_9", kLin.substr(0, 27) + "_10", kLin.substr(0, 27) + "_11"}},
    // A double quote is lost; a short name is numbered without a cut.
    {"DifferOnlyByDoubleQuote", {"a\"b", "ab", "\"ab\""}, {"AB", "AB_2", "AB_3"}},
    {"DifferOnlyByCase", {"Name", "NAME"}, {"NAME", "NAME_2"}},
    // A character across the cut is left out whole.
    {"TwoByteCharacterAtTheCut",
     {std::string(27, 'c') + "é_first", std::string(27, 'c') + "é_second"},
     {std::string(27, 'C') + "É_", std::string(27, 'C') + "_2"}},
    {"TwoByteCharacterEndsAtTheCut",
     {std::string(26, 'c') + "é_first", std::string(26, 'c') + "é_fourth"},
     {std::string(26, 'C') + "É_F", std::string(26, 'C') + "É_2"}},
    {"ThreeByteCharacterAtTheCut",
     {std::string(26, 'c') + "東_first", std::string(26, 'c') + "東_second"},
     {std::string(26, 'C') + "東_", std::string(26, 'C') + "_2"}},
    // A column whose own name is a numbered form keeps it when it comes first, and is
    // numbered itself when an earlier column took it.
    {"NumberedFormComesFirst",
     {"customer_billing_address_lin_2", kLine + "1", kLine + "2"},
     {kLin + "_2", kLineUpper, kLin + "_3"}},
    {"NumberedFormComesLater",
     {kLine + "1", kLine + "2", "customer_billing_address_lin_2"},
     {kLineUpper, kLin + "_2", kLin + "_3"}},
    {"ShortNumberedFormComesFirst", {"a_2", "A", "a"}, {"A_2", "A", "A_3"}},
    {"ShortNumberedFormComesLater", {"A", "a", "a_2"}, {"A", "A_2", "A_2_2"}},
    // Oracle tells quoted names apart byte for byte: blanks and letters the upper-casing
    // leaves alone keep names apart.
    {"BlanksKeepNamesApart", {" id", "id", "id "}, {" ID", "ID", "ID "}},
    {"UncasedLettersKeepNamesApart",
     {"\u0131d", "Id", "stra\u00dfe", "STRASSE"},
     {"\u0131D", "ID", "STRA\u00dfE", "STRASSE"}},
};

class OracleColumnNamesTest : public testing::TestWithParam<NamesCase> {};

TEST_P(OracleColumnNamesTest, GivesEveryColumnItsOwnName) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(OracleColumnNames(c.originals), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, OracleColumnNamesTest, testing::ValuesIn(kColumnNameLists),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The bytes of the UTF-8 character that starts with lead.
std::size_t sequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// Lists of names of 26 to 36 bytes that mostly share a stem, built from ASCII, 2- and 3-byte
// characters, double quotes and numbered-looking tails, so that many of them collide once cut.
TEST(OracleColumnNamesTest, NamesOfManyGeneratedListsAreDistinctAndValid) {
    const std::vector<std::string> pieces = {"a",      "B",      "_",      "\"", " ", "\u00e9",
                                             "\u00df", "\u6771", "\u20ac", "_2", "_3"};
    std::mt19937 random(20240611);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto textOf = [&](std::size_t bytes) {
        std::string text;
        while (text.size() < bytes)
            text += pieces[pick(pieces.size())];
        return text;
    };

    int listsWithCollisions = 0;
    for (int list = 0; list < 4000; ++list) {
        const std::string stem = textOf(24 + pick(6));
        std::vector<std::string> originals;
        const std::size_t count = 1 + pick(7);
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = pick(4) == 0 ? textOf(26) : stem;
            name += textOf(2 + pick(6));
            originals.push_back(name);
        }

        const std::vector<std::string> names = OracleColumnNames(originals);
        ASSERT_EQ(names.size(), originals.size());
        std::vector<std::string> derived;
        for (const std::string& original : originals)
            derived.push_back(OracleColumnName(original));
        const std::set<std::string> distinctDerived(derived.begin(), derived.end());
        if (distinctDerived.size() == derived.size()) {
            EXPECT_EQ(names, derived);
            continue;
        }
        ++listsWithCollisions;

        std::set<std::string> earlier;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            SCOPED_TRACE(testing::Message() << "list " << list << ", column " << i << ": "
                                            << originals[i] << " -> " << name);
            EXPECT_TRUE(earlier.insert(name).second) << "not distinct";
            EXPECT_LE(name.size(), kOracleNameBytes);
            EXPECT_TRUE(testutf8::IsWellFormedUtf8(name));
            EXPECT_EQ(name.find('"'), std::string::npos);
            if (name == derived[i])
                continue;
            // Renamed: only when an earlier column holds the derived name, and then as the
            // derived name cut between characters to leave room for "_N".
            EXPECT_NE(std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i),
                                derived[i]),
                      names.begin() + static_cast<std::ptrdiff_t>(i));
            const std::size_t underscore = name.rfind('_');
            ASSERT_NE(underscore, std::string::npos);
            const std::string number = name.substr(underscore + 1);
            ASSERT_FALSE(number.empty());
            EXPECT_TRUE(std::all_of(number.begin(), number.end(),
                                    [](char c) { return c >= '0' && c <= '9'; }));
            EXPECT_GE(std::stoi(number), 2);
            const std::string kept = name.substr(0, underscore);
            ASSERT_EQ(derived[i].compare(0, kept.size(), kept), 0);
            if (kept.size() < derived[i].size()) {
                EXPECT_GT(underscore + sequenceLength(derived[i][kept.size()]) + number.size() + 1,
                          kOracleNameBytes)
                    << "cut shorter than it needs";
            }
        }
        // Columns are named in order: a later column never changes an earlier one's name.
        const std::vector<std::string> firstHalf(
            originals.begin(),
            originals.begin() + static_cast<std::ptrdiff_t>(originals.size() / 2));
        const std::vector<std::string> firstHalfNames = OracleColumnNames(firstHalf);
        EXPECT_TRUE(std::equal(firstHalfNames.begin(), firstHalfNames.end(), names.begin()));
    }
    // The generation is meant to reach collisions, not merely allow them.
    EXPECT_GT(listsWithCollisions, 1000);
}

const NameCase kTableNames[] = {
    {"Plain", "customers", "CUSTOMERS"},
    {"InnerBlankStays", "order items", "ORDER ITEMS"},
    {"Trimmed", " \t orders \r\n", "ORDERS"},
    {"DoubleQuoteStays", "my\"table", "MY\"TABLE"},
    {"Exactly30", k30, k30Upper},
    {"Exactly31Cut", k30 + "4", k30Upper},
    {"TrimmedBeforeCut", "  " + k30 + "  ", k30Upper},
    {"Short", "t", "T"},
    {"Greek", "ζώα", "ΖΏΑ"},
    {"TwoByteAcrossCut", std::string(29, 'x') + "ß", std::string(29, 'X')},
    {"ThreeByteAcrossCut", std::string(29, 'x') + "€", std::string(29, 'X')},
    {"ThreeByteEndsAtCut", std::string(27, 'x') + "€€", std::string(27, 'X') + "€"},
    {"FourByteAcrossCut", std::string(28, 'x') + "😀", std::string(28, 'X')},
    {"AllMultiByteCut", "ĉĉĉĉĉĉĉĉĉĉĉĉĉĉĉĉ", "ĈĈĈĈĈĈĈĈĈĈĈĈĈĈĈ"},
};

class OracleTableNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(OracleTableNameTest, DerivesTheName) {
    const NameCase& c = GetParam();
    const std::string name = OracleTableName(c.input);
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), kOracleNameBytes);
    EXPECT_TRUE(testutf8::IsWellFormedUtf8(name));
}

INSTANTIATE_TEST_SUITE_P(TableNames, OracleTableNameTest, testing::ValuesIn(kTableNames),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(OracleTableNameTest, NamesAgreeingIn30BytesCollide) {
    EXPECT_EQ(OracleTableName(k30 + "_2008"), OracleTableName(" " + k30Upper + "_2009"));
}

// Over every code point: upper-casing keeps the byte length (so it never undoes a cut),
// gives valid UTF-8, and a second pass changes nothing (the key clause is upper-cased again
// by the table creation and must still match the column list).
TEST(UpperCaseUtf8Test, KeepsLengthAndIsStableOnEveryCodePoint) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string text = testutf8::EncodeUtf8(c);
        const std::string upper = upperCased(text);
        ASSERT_EQ(upper.size(), text.size()) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_TRUE(testutf8::IsWellFormedUtf8(upper))
            << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(upperCased(upper), upper) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(UpperCaseUtf8Test, LeavesInvalidBytesAlone) {
    const std::string cases[] = {"\xC3",
                                 "a\xFF"
                                 "b",
                                 "\xE2\x82",
                                 "\xC0\xAF",
                                 "\xED\xA0\x80",
                                 "\xC3\xA9\xC3"};
    const std::string expected[] = {"\xC3",
                                    "A\xFF"
                                    "B",
                                    "\xE2\x82",
                                    "\xC0\xAF",
                                    "\xED\xA0\x80",
                                    "\xC3\x89\xC3"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(upperCased(cases[i]), expected[i]) << i;
}

TEST(CutUtf8Test, CountsInvalidBytesAsCharacters) {
    // A stray continuation byte or a truncated sequence does not swallow what follows.
    EXPECT_EQ(CutUtf8("ab\x80"
                      "cd",
                      4),
              "ab\x80"
              "c");
    EXPECT_EQ(CutUtf8("a\xE2\x82"
                      "bcd",
                      4),
              "a\xE2\x82"
              "b");
    EXPECT_EQ(CutUtf8("abc", 0), "");
    EXPECT_EQ(CutUtf8("é", 1), "");
}

} // namespace
