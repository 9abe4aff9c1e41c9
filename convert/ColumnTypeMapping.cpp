#include "ColumnTypeMapping.h"

#include "source/SourceConnection.h"

#include <cstdio>

namespace {

// The length as it stands inside VARCHAR2(...), CHAR(...) and RAW(...): short lengths are
// widened to 4 and Oracle's 4000-byte limit caps long ones.
std::string LengthText(std::uint32_t length) {
    if (length > 4000)
        return "4000";
    const std::uint32_t widened = length < 3 ? 4 : length;
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(widened));
    return std::string(digits, static_cast<std::size_t>(count));
}

} // namespace

std::string MapColumnType(int typeCode, std::uint32_t length, std::uint32_t charsetNumber) {
    // Every BLOB and TEXT column becomes a CLOB whatever its character set, so that the
    // collations of current servers (numbers above 64) still give a column type.
    static_cast<void>(charsetNumber);
    switch (typeCode) {
    case SourceType::Decimal:
    case SourceType::Tiny:
    case SourceType::Float:
    case SourceType::Double:
    case SourceType::NewDecimal:
        return "VARCHAR2( 255)";
    case SourceType::Short:
    case SourceType::Long:
    case SourceType::Int24:
        return "VARCHAR2(" + LengthText(length) + ")";
    case SourceType::Null:
        return "NULL";
    case SourceType::Timestamp:
    case SourceType::Date:
    case SourceType::Time:
    case SourceType::DateTime:
    case SourceType::Year:
        return "VARCHAR2(200 )";
    case SourceType::LongLong:
    case SourceType::TinyBlob:
    case SourceType::MediumBlob:
    case SourceType::LongBlob:
    case SourceType::Blob:
        return "CLOB";
    case SourceType::VarChar:
    case SourceType::VarString: {
        const std::string text = LengthText(length);
        return "VARCHAR2(" + (text == "3" ? std::string("4") : text) + ")";
    }
    case SourceType::Bit:
        return "RAW(" + LengthText(length) + ")";
    case SourceType::String:
        return "CHAR(" + LengthText(length) + ")";
    default:
        return {};
    }
}
