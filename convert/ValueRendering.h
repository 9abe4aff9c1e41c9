#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Oracle literals for the VALUES list of a row's INSERT, each followed by one comma. SQL
// NULL is the bare word NULL; every other value arrives in Oracle with exactly its bytes: a
// text literal with its single quotes doubled (a CLOB value too long for one literal in
// pieces), or for a RAW column the hexadecimal text of its bytes.
//
// Each operation appends to the statement under construction, so that building a row's
// INSERT allocates nothing per value once the statement's buffer is large enough.

// One column of a fetched row: its bytes, or nothing for SQL NULL.
void RenderColumnValue(std::string& out, std::optional<std::string_view> value,
                       std::string_view oracleType);
// The literal that the Oracle type text chooses for the value's bytes.
void RenderValue(std::string& out, std::string_view valueText, std::string_view oracleType);
// The bytes as hexadecimal digits, two a byte, in capitals.
void AppendHex(std::string& out, std::string_view bytes);
// The text with every single quote doubled.
void DoubleQuotes(std::string& out, std::string_view text);

// Whether a value of a column arrives in Oracle with exactly its bytes. A RAW column takes
// any bytes as hexadecimal; a text literal cannot carry a zero byte, and a value of a binary
// column (character-set number 63) must also be UTF-8 text. A value that cannot travel is
// never cut to fit: its row is left out and reported.
bool ValueTravelsIntact(std::string_view value, std::string_view oracleType,
                        std::uint32_t charsetNumber);
