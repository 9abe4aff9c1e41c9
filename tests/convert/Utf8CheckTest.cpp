// The tests' own UTF-8 check judges the names and literals the engine writes; a check that
// let a malformed sequence through would pass every test it serves.
#include "tests/convert/Utf8Check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool wellFormed;
};

std::ostream& operator<<(std::ostream& out, const Utf8Case& c) {
    return out << c.name;
}

const Utf8Case kUtf8Cases[] = {
    {"Empty", "", true},
    {"Ascii", "plain text 0-9 \x7F", true},
    {"ZeroByte", std::string("a\0b", 3), true},
    {"TwoByteSmallest", "\xC2\x80", true},
    {"TwoByteLargest", "\xDF\xBF", true},
    {"ThreeByteSmallest", "\xE0\xA0\x80", true},
    {"JustBelowSurrogates", "\xED\x9F\xBF", true},
    {"JustAboveSurrogates", "\xEE\x80\x80", true},
    {"ThreeByteLargest", "\xEF\xBF\xBF", true},
    {"FourByteSmallest", "\xF0\x90\x80\x80", true},
    {"FourByteLargest", "\xF4\x8F\xBF\xBF", true},
    {"Mixed", "a é € 😀 z", true},
    // A continuation byte where a character must start.
    {"StrayContinuationAlone", "\x80", false},
    {"StrayContinuationInside",
     "ab\xBF"
     "cd",
     false},
    {"ContinuationAfterComplete", "\xC3\xA9\xA9", false},
    // The same code point in more bytes than it needs.
    {"OverlongSlashC0", "\xC0\xAF", false},
    {"OverlongC1", "\xC1\xBF", false},
    {"OverlongThreeByte", "\xE0\x80\xAF", false},
    {"OverlongThreeByteLargest", "\xE0\x9F\xBF", false},
    {"OverlongFourByte", "\xF0\x80\x80\xAF", false},
    {"OverlongFourByteLargest", "\xF0\x8F\xBF\xBF", false},
    // UTF-16 surrogates are no characters.
    {"SurrogateFirst", "\xED\xA0\x80", false},
    {"SurrogateLast", "\xED\xBF\xBF", false},
    {"SurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", false},
    // A sequence that ends early, at the end of the text or before another character.
    {"TruncatedTwoByteAtEnd", "a\xC3", false},
    {"TruncatedThreeByteAtEnd", "\xE2\x82", false},
    {"TruncatedFourByteAtEnd", "\xF0\x9F\x98", false},
    {"TruncatedBeforeAscii",
     "\xE2\x82"
     "a",
     false},
    {"TruncatedBeforeLead", "\xF0\x9F\xC3\xA9", false},
    // Beyond U+10FFFF, and lead bytes that can start nothing.
    {"AboveLargestCodePoint", "\xF4\x90\x80\x80", false},
    {"LeadF5", "\xF5\x80\x80\x80", false},
    {"LeadFE", "\xFE", false},
    {"LeadFF", "\xFF", false},
};

class WellFormedUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(WellFormedUtf8Test, JudgesTheText) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(testutf8::IsWellFormedUtf8(c.text), c.wellFormed);
}

INSTANTIATE_TEST_SUITE_P(Texts, WellFormedUtf8Test, testing::ValuesIn(kUtf8Cases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The encoder makes the inputs of the code point sweeps: each code point in its shortest
// form, at every change of length.
TEST(EncodeUtf8Test, WritesTheShortestForm) {
    const std::pair<char32_t, std::string> kForms[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [codePoint, form] : kForms) {
        EXPECT_EQ(testutf8::EncodeUtf8(codePoint), form)
            << "U+" << std::hex << static_cast<unsigned>(codePoint);
    }
}

} // namespace
