// Property: every literal, read back as Oracle reads it, gives exactly the bytes of the value:
// a text literal (or CLOB pieces) the value itself, a RAW column's literal the hexadecimal
// text of all its bytes; SQL NULL gives the bare word NULL.
#include "convert/ColumnTypeMapping.h"
#include "convert/ValueRendering.h"
#include "tests/convert/OracleLiteral.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Column {
    int typeCode;
    std::uint32_t length;
    std::uint32_t charsetNumber;
};

// One column of every family and a few codes without an Oracle type.
constexpr Column kColumns[] = {
    {3, 11, 63},       {253, 120, 8}, {15, 30, 8},  {254, 40, 8}, {252, 65535, 8},
    {252, 65535, 224}, {8, 20, 63},   {10, 10, 63}, {246, 7, 63}, {6, 0, 63},
    {245, 4, 8},       {1, 4, 63},    {12, 19, 63}, {16, 1, 63},
};

void check(bool property) {
    if (!property)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const bool sqlNull = (data[0] & 0x80) != 0;
    Column column = kColumns[(data[0] & 0x7F) % std::size(kColumns)];
    const std::string value(reinterpret_cast<const char*>(data + 2), size - 2);
    if (column.typeCode == 16)
        column.length = 1 + data[1] % 64u;
    const std::string oracleType =
        MapColumnType(column.typeCode, column.length, column.charsetNumber);
    std::optional<std::string_view> entry;
    if (!sqlNull)
        entry = value;

    // Appending to a statement writes the same literal as rendering alone.
    const std::string literal = RenderedColumnValue(entry, oracleType);
    std::string statement = "INSERT INTO \"T\" VALUES(";
    const std::size_t prefix = statement.size();
    RenderColumnValue(statement, entry, oracleType);
    check(std::string_view(statement).substr(prefix) == literal);

    if (sqlNull) {
        check(literal == "NULL,");
    } else if (oracleType.rfind("RAW", 0) == 0) {
        check(ReadRawLiteral(literal) == value);
    } else {
        // A long CLOB value travels in pieces; every other value in one literal.
        check(ReadTextValue(literal) == value);
    }

    // The first stage alone keeps every byte it is given.
    check(ReadTextLiteral(RenderedValue(value, "VARCHAR2(4000)")) == value);
    check(ReadRawLiteral(RenderedValue(value, "RAW(4000)")) == value);
    // Doubling quotes is undone by reading two quotes as one.
    check(ReadTextLiteral("'" + DoubledQuotes(value) + "',") == value);
    return 0;
}
