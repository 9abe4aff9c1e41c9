#include "OracleNames.h"

#include "convert/Utf8.h"

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void RemoveDoubleQuotes(std::string& text) {
    std::erase(text, '"');
}

} // namespace

bool IsPlainOracleName(std::string_view name) {
    if (name.empty() || name.front() < 'A' || name.front() > 'Z')
        return false;
    for (const char c : name) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
        if (!plain)
            return false;
    }
    return true;
}

std::string OracleTableNameProblem(std::string_view oracleName) {
    if (oracleName.find('"') != std::string_view::npos)
        return "an ORACLE table name cannot hold a double quote";
    if (oracleName.find('\0') != std::string_view::npos)
        return "an ORACLE table name cannot hold a zero byte";
    if (oracleName.empty())
        return "the name is empty without its surrounding blanks";
    return {};
}

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string OracleColumnName(std::string_view originalName) {
    const std::string_view trimmed = TrimWhiteSpace(originalName);
    std::string name;
    if (trimmed.size() > 20) {
        name = CutUtf8(trimmed, kOracleNameBytes);
    } else if (originalName == "\"\"") {
        name = "__";
    } else {
        name = originalName;
    }
    RemoveDoubleQuotes(name);
    // A short name keeps its surrounding blanks, but never beyond what Oracle accepts as
    // an identifier: then the blanks go.
    if (name.size() > kOracleNameBytes) {
        name = trimmed;
        RemoveDoubleQuotes(name);
    }
    UpperCaseUtf8InPlace(name);
    return name;
}

std::string OracleTableName(std::string_view sourceName) {
    std::string name(CutUtf8(TrimWhiteSpace(sourceName), kOracleNameBytes));
    UpperCaseUtf8InPlace(name);
    return name;
}
