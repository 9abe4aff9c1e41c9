#include "OracleNames.h"

#include "convert/Utf8.h"

#include <algorithm>
#include <set>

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

std::vector<std::string> OracleColumnNames(const std::vector<std::string>& originalNames) {
    std::vector<std::string> names;
    names.reserve(originalNames.size());
    std::set<std::string> taken;
    for (const std::string& original : originalNames) {
        const std::string derived = OracleColumnName(original);
        std::string name = derived;
        for (int n = 2; taken.contains(name); ++n) {
            const std::string suffix = "_" + std::to_string(n);
            name = CutUtf8(derived, kOracleNameBytes - suffix.size());
            name += suffix;
        }
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

TableColumnNames TableColumnNames::Of(std::vector<std::string> originalNames) {
    TableColumnNames names;
    names.oracle = OracleColumnNames(originalNames);
    names.mysql = std::move(originalNames);
    return names;
}

std::string TableColumnNames::OracleNameOf(std::size_t position,
                                           std::string_view originalName) const {
    if (position < mysql.size() && mysql[position] == originalName)
        return oracle[position];
    const auto same = std::find(mysql.begin(), mysql.end(), originalName);
    if (same != mysql.end())
        return oracle[static_cast<std::size_t>(same - mysql.begin())];
    return OracleColumnName(originalName);
}

std::vector<std::pair<std::string, std::string>> TableColumnNames::Renamed() const {
    std::vector<std::pair<std::string, std::string>> renamed;
    for (std::size_t i = 0; i < mysql.size(); ++i) {
        if (oracle[i] != OracleColumnName(mysql[i]))
            renamed.emplace_back(mysql[i], oracle[i]);
    }
    return renamed;
}
