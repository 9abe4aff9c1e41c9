#include "ValueRendering.h"

#include "convert/Utf8.h"
#include "source/SourceConnection.h"

#include <cstring>

namespace {

// Oracle takes at most 4000 bytes in one text literal.
constexpr std::size_t kLiteralBytes = 4000;

// RAW columns take their values as hexadecimal text; the test is on the type text in
// upper case, without building an upper-cased copy.
bool IsRawType(std::string_view oracleType) {
    if (oracleType.size() < 3)
        return false;
    const auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
    };
    return upper(oracleType[0]) == 'R' && upper(oracleType[1]) == 'A' &&
           upper(oracleType[2]) == 'W';
}

// Appends text with every single quote doubled. Quotes are rare, so the text is searched
// for them with memchr and copied in runs between them.
void AppendDoubledQuotes(std::string& out, std::string_view text, std::size_t reserveExtra) {
    std::size_t quote = text.find('\'');
    if (quote == std::string_view::npos) {
        out.reserve(out.size() + text.size() + reserveExtra);
        out.append(text);
        return;
    }
    std::size_t quotes = 0;
    for (std::size_t at = quote; at != std::string_view::npos; at = text.find('\'', at + 1))
        ++quotes;
    out.reserve(out.size() + text.size() + quotes + reserveExtra);
    while (quote != std::string_view::npos) {
        out.append(text.substr(0, quote + 1));
        out.push_back('\'');
        text.remove_prefix(quote + 1);
        quote = text.find('\'');
    }
    out.append(text);
}

// A CLOB value too long for one literal, as a concatenation of CLOB pieces that each hold at
// most one literal's worth of the value. Pieces end on character boundaries, and quotes are
// doubled inside a piece, so a doubled quote never spans two pieces.
void AppendClobPieces(std::string& out, std::string_view valueText) {
    const std::size_t pieces = (valueText.size() + kLiteralBytes - 1) / kLiteralBytes + 1;
    out.reserve(out.size() + valueText.size() + pieces * (sizeof "TO_CLOB('')||" - 1) + 1);
    bool first = true;
    while (!valueText.empty()) {
        std::string_view piece = CutUtf8(valueText, kLiteralBytes);
        if (!first)
            out.append("||");
        first = false;
        out.append("TO_CLOB('");
        AppendDoubledQuotes(out, piece, 2);
        out.append("')");
        valueText.remove_prefix(piece.size());
    }
}

} // namespace

void AppendHex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::size_t start = out.size();
    out.resize(start + 2 * bytes.size());
    char* cursor = out.data() + start;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *cursor++ = kDigits[byte >> 4];
        *cursor++ = kDigits[byte & 0x0F];
    }
}

bool ValueTravelsIntact(std::string_view value, std::string_view oracleType,
                        std::uint32_t charsetNumber) {
    if (IsRawType(oracleType))
        return true;
    if (std::memchr(value.data(), '\0', value.size()) != nullptr)
        return false;
    // Text columns reach the program already converted to the connection's UTF-8.
    return charsetNumber != kBinaryCharsetNumber || IsValidUtf8(value);
}

void RenderColumnValue(std::string& out, std::optional<std::string_view> value,
                       std::string_view oracleType) {
    if (!value) {
        out.append("NULL,");
        return;
    }
    RenderValue(out, *value, oracleType);
}

void RenderValue(std::string& out, std::string_view valueText, std::string_view oracleType) {
    if (oracleType == "CLOB" && valueText.size() > kLiteralBytes) {
        AppendClobPieces(out, valueText);
        out.push_back(',');
        return;
    }
    if (IsRawType(oracleType)) {
        out.reserve(out.size() + 2 * valueText.size() + 3);
        out.push_back('\'');
        AppendHex(out, valueText);
    } else {
        // Room for the value, its two quotes and the comma; doubled quotes take more.
        out.reserve(out.size() + valueText.size() + 3);
        out.push_back('\'');
        AppendDoubledQuotes(out, valueText, 2);
    }
    out.append("',");
}

void DoubleQuotes(std::string& out, std::string_view text) {
    AppendDoubledQuotes(out, text, 0);
}
