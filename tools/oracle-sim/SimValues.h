#pragma once

#include "tools/oracle-sim/SqlStatement.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Values as Oracle works them out: the result of an INSERT's value expression and the text a
// column keeps for it after Oracle's implicit conversion into the column's type.
namespace oraclesim {

std::string quoted(const std::string& name);
std::string upperAscii(std::string text);
std::string trim(const std::string& text);

// What a value of an INSERT comes to. A concatenation is worked out as Oracle does it: left
// to right, NULL counting as empty, so that only an empty result is NULL; its type is CLOB
// when either side is one, else VARCHAR2, which may not grow beyond the SQL limit.
struct InsertValue {
    Literal literal;   // Null, Text or Number
    bool clob = false; // of type CLOB, NULL or not
};

// Every fault throws the OraError Oracle gives for it.
InsertValue evaluate(const ValueExpression& expression, std::size_t varchar2Bytes);

// The column's text for the value, or nothing for NULL; columnPath names the column in
// ORA-12899 and is worked out only then.
std::optional<std::string> storedValue(InsertValue evaluated, const ColumnType& type,
                                       std::size_t varchar2Bytes,
                                       const std::function<std::string()>& columnPath);

// One column's part of a key in the unique_keys index: each part carries its length, so that
// parts never run together.
std::string keyPart(const std::optional<std::string>& value);

} // namespace oraclesim
