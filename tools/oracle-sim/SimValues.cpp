#include "SimValues.h"

#include "tools/oracle-sim/OraError.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace oraclesim {

namespace {

std::size_t Utf8Length(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Oracle's text form of a number: no leading or trailing zeros, ".5" for a half.
struct Decimal {
    bool negative = false;
    std::string digits;  // without leading or trailing zeros
    long long point = 0; // digits before the decimal point
};

std::optional<Decimal> ParseDecimal(const std::string& input) {
    const std::string text = trim(input);
    std::size_t i = 0;
    Decimal result;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        result.negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    long long point = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            anyDigit = true;
            if (!seenPoint)
                ++point;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const std::string exponent = text.substr(i);
        if (exponent.empty() || exponent.find_first_not_of("+-0123456789") != std::string::npos ||
            exponent.find_first_of("0123456789") == std::string::npos)
            return std::nullopt;
        point += std::strtoll(exponent.c_str(), nullptr, 10);
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return Decimal{};
    point -= static_cast<long long>(firstNonZero);
    digits.erase(0, firstNonZero);
    digits.erase(digits.find_last_not_of('0') + 1);
    result.digits = digits;
    result.point = point;
    return result;
}

std::string DecimalText(const Decimal& number) {
    if (number.digits.empty())
        return "0";
    std::string text = number.negative ? "-" : "";
    const auto size = static_cast<long long>(number.digits.size());
    if (number.point <= 0)
        text += "." + std::string(static_cast<std::size_t>(-number.point), '0') + number.digits;
    else if (number.point >= size)
        text += number.digits + std::string(static_cast<std::size_t>(number.point - size), '0');
    else
        text += number.digits.substr(0, static_cast<std::size_t>(number.point)) + "." +
                number.digits.substr(static_cast<std::size_t>(number.point));
    return text;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool MatchesDefaultDateFormat(const std::string& text) {
    // NLS_DATE_FORMAT DD-MON-RR, English month abbreviations; four-digit years are accepted
    // as Oracle does.
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string upper = upperAscii(trim(text));
    const auto dash1 = upper.find('-');
    const auto dash2 = upper.find('-', dash1 == std::string::npos ? 0 : dash1 + 1);
    if (dash1 == std::string::npos || dash2 == std::string::npos)
        return false;
    const std::string day = upper.substr(0, dash1);
    const std::string month = upper.substr(dash1 + 1, dash2 - dash1 - 1);
    const std::string year = upper.substr(dash2 + 1);
    auto allDigits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!allDigits(day) || day.size() > 2 || !allDigits(year) ||
        (year.size() != 2 && year.size() != 4))
        return false;
    const int dayNumber = std::atoi(day.c_str());
    return dayNumber >= 1 && dayNumber <= 31 &&
           std::find_if(std::begin(months), std::end(months),
                        [&](const char* m) { return month == m; }) != std::end(months);
}

InsertValue EvaluateOperand(const ValueOperand& operand, std::size_t varchar2Bytes) {
    if (!operand.toClob)
        return {operand.literal, false};
    InsertValue value = evaluate(*operand.toClob, varchar2Bytes);
    value.clob = true;
    return value;
}

} // namespace

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

InsertValue evaluate(const ValueExpression& expression, std::size_t varchar2Bytes) {
    InsertValue result = EvaluateOperand(expression.operands.front(), varchar2Bytes);
    if (expression.operands.size() == 1)
        return result;
    for (std::size_t i = 1; i < expression.operands.size(); ++i) {
        const InsertValue next = EvaluateOperand(expression.operands[i], varchar2Bytes);
        result.clob = result.clob || next.clob;
        result.literal.value += next.literal.value;
        if (!result.clob && result.literal.value.size() > varchar2Bytes)
            throw OraError{1489, {}, {}};
    }
    result.literal.kind = result.literal.value.empty() ? Literal::Kind::Null : Literal::Kind::Text;
    return result;
}

std::optional<std::string> storedValue(InsertValue evaluated, const ColumnType& type,
                                       std::size_t varchar2Bytes,
                                       const std::function<std::string()>& columnPath) {
    // A CLOB converts implicitly to character types only, NULL or not.
    if (evaluated.clob) {
        if (type.kind == ColumnKind::Raw)
            throw OraError{932, {"BINARY", "CLOB"}, {}};
        if (type.kind == ColumnKind::Number)
            throw OraError{932, {"NUMBER", "CLOB"}, {}};
        if (type.kind == ColumnKind::Date)
            throw OraError{932, {"DATE", "CLOB"}, {}};
    }
    if (evaluated.literal.kind == Literal::Kind::Null)
        return std::nullopt;
    const bool number = evaluated.literal.kind == Literal::Kind::Number;
    std::string value = std::move(evaluated.literal.value);
    auto tooLarge = [&](std::size_t actual) {
        throw OraError{
            12899, {columnPath(), std::to_string(actual), std::to_string(type.length)}, {}};
    };
    switch (type.kind) {
    case ColumnKind::Varchar2:
    case ColumnKind::Char: {
        if (number)
            value = DecimalText(*ParseDecimal(value));
        // The CLOB becomes a VARCHAR2 first, which has the SQL limit.
        if (evaluated.clob && value.size() > varchar2Bytes)
            throw OraError{
                22835, {std::to_string(value.size()), std::to_string(varchar2Bytes)}, {}};
        const std::size_t actual = type.charSemantics ? Utf8Length(value) : value.size();
        if (actual > static_cast<std::size_t>(type.length))
            tooLarge(actual);
        if (type.kind == ColumnKind::Char)
            value.append(static_cast<std::size_t>(type.length) - actual, ' ');
        break;
    }
    case ColumnKind::Raw: {
        if (number)
            throw OraError{932, {"BINARY", "NUMBER"}, {}};
        if (!std::all_of(value.begin(), value.end(), IsHexDigit))
            throw OraError{1465, {}, {}};
        if (value.size() % 2)
            value.insert(value.begin(), '0');
        value = upperAscii(value);
        if (value.size() / 2 > static_cast<std::size_t>(type.length))
            tooLarge(value.size() / 2);
        break;
    }
    case ColumnKind::Clob:
        if (number)
            value = DecimalText(*ParseDecimal(value));
        break;
    case ColumnKind::Number: {
        const auto decimal = ParseDecimal(value);
        if (!decimal)
            throw OraError{1722, {}, {}};
        if (type.precision > 0 &&
            decimal->point > static_cast<long long>(type.precision - type.scale) &&
            !decimal->digits.empty())
            throw OraError{1438, {}, {}};
        value = DecimalText(*decimal);
        break;
    }
    case ColumnKind::Date:
        if (number)
            throw OraError{932, {"DATE", "NUMBER"}, {}};
        if (!MatchesDefaultDateFormat(value))
            throw OraError{1861, {}, {}};
        value = upperAscii(trim(value));
        break;
    }
    return value;
}

std::string keyPart(const std::optional<std::string>& value) {
    if (!value)
        return "N;";
    return "V" + std::to_string(value->size()) + ":" + *value + ";";
}

} // namespace oraclesim
