#include "KeyClause.h"

#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"

namespace {

// Oracle maps these to CLOB, which no key constraint accepts.
bool IsExcludedFromKeys(const SourceField& field) {
    return field.type == SourceType::LongLong || field.type == SourceType::Blob;
}

bool HasFlag(const SourceField& field, std::uint32_t flag) {
    return (field.flags & flag) != 0;
}

// Appends the quoted names of the key's columns; true when at least one was written.
template <typename InKey>
bool AppendKeyColumns(std::string& clause, const SourceFieldList& fields,
                      const TableColumnNames& columns, InKey inKey) {
    bool first = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SourceField& field = fields[i];
        if (!inKey(field) || IsExcludedFromKeys(field))
            continue;
        if (!first)
            clause += ',';
        first = false;
        clause += '"';
        clause += columns.OracleNameOf(i, field.originalName);
        clause += '"';
    }
    return !first;
}

TableColumnNames NamesOf(const SourceFieldList& fields) {
    std::vector<std::string> originalNames;
    originalNames.reserve(fields.size());
    for (const SourceField& field : fields)
        originalNames.push_back(field.originalName);
    return TableColumnNames::Of(std::move(originalNames));
}

} // namespace

std::string KeyClauseForFields(const SourceFieldList& scanList, const TableColumnNames& columns,
                               const std::function<std::optional<SourceFieldList>()>& freshList) {
    const auto constraintFields = [&]() -> SourceFieldList {
        if (freshList) {
            if (auto fields = freshList())
                return std::move(*fields);
        }
        return scanList;
    };

    std::string clause = ",";
    bool primaryMark = false;
    bool uniqueMark = false;
    bool indexMark = false;
    for (const SourceField& field : scanList) {
        const bool primary = HasFlag(field, kPrimaryKeyFlag);
        if (primary && !primaryMark) {
            // The first key column of each kind decides: a CLOB one ends the clause as it
            // stands, later ones are only left out.
            if (IsExcludedFromKeys(field))
                return clause;
            primaryMark = true;
            clause += " PRIMARY KEY(";
            AppendKeyColumns(clause, constraintFields(), columns,
                             [](const SourceField& f) { return HasFlag(f, kPrimaryKeyFlag); });
            clause += "), ";
        } else if (HasFlag(field, kUniqueKeyFlag) && !primary && !uniqueMark) {
            if (IsExcludedFromKeys(field))
                return clause;
            // MySQL's unique keys all go into one UNIQUE constraint.
            clause += " UNIQUE (";
            uniqueMark =
                AppendKeyColumns(clause, constraintFields(), columns,
                                 [](const SourceField& f) { return HasFlag(f, kUniqueKeyFlag); });
            clause += "), ";
        } else if (HasFlag(field, kMultipleKeyFlag) && !primary && !indexMark) {
            if (IsExcludedFromKeys(field))
                return clause;
            // Plain indexes are not carried over; the mark only limits the stop rule to the
            // first indexed column.
            indexMark = true;
        }
    }
    return clause;
}

std::string KeyClauseForFields(const SourceFieldList& scanList,
                               const std::function<std::optional<SourceFieldList>()>& freshList) {
    return KeyClauseForFields(scanList, NamesOf(scanList), freshList);
}

namespace {

std::string BuildKeyClause(SourceConnection& source, const std::string& tableName,
                           const TableColumnNames* columns) {
    const auto listFields = [&]() -> std::optional<SourceFieldList> {
        auto result = source.ListFields(tableName);
        if (!result) {
            if (source.ConnectionGone())
                throw SourceConnectionLost{};
            return std::nullopt;
        }
        SourceFieldList fields;
        while (auto field = source.FetchField(*result))
            fields.push_back(std::move(*field));
        return fields;
    };
    const std::optional<SourceFieldList> scanList = listFields();
    if (!scanList)
        return ",";
    return columns ? KeyClauseForFields(*scanList, *columns, listFields)
                   : KeyClauseForFields(*scanList, listFields);
}

} // namespace

std::string BuildKeyClause(SourceConnection& source, const std::string& tableName,
                           const TableColumnNames& columns) {
    return BuildKeyClause(source, tableName, &columns);
}

std::string BuildKeyClause(SourceConnection& source, const std::string& tableName) {
    return BuildKeyClause(source, tableName, nullptr);
}
