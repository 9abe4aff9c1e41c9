#include "BenchProbes.h"

#include "convert/ColumnTypeMapping.h"
#include "convert/ValueRendering.h"
#include "source/SourceConnection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Both measurements call SourceConnection's own reading operations by their qualified names,
// so that a timing connection's clock readings stay out of what they measure.

OwnWorkCost MeasureOwnWork(SourceConnection& source, const std::string& table) {
    OwnWorkCost cost;
    std::vector<SourceField> fields;
    if (std::optional<SourceResult> list = source.SourceConnection::ListFields(table)) {
        while (std::optional<SourceField> field = source.SourceConnection::FetchField(*list))
            fields.push_back(*field);
        source.SourceConnection::FreeResult(*list);
    }
    if (source.SourceConnection::Query("SELECT * FROM " + QuoteSourceName(table)) != 0)
        return cost;
    std::optional<SourceResult> result = source.SourceConnection::StoreResult();
    if (!result)
        return cost;
    // The same work as the copy does for a row between its field listing and its INSERT:
    // the type text, the check and the literal of every column, then the statement around
    // them. The copy keeps a column's type text while its description stays the same; this
    // maps it for every value, so it is the upper bound of that part.
    const std::string prefix = "INSERT INTO \"SYSTEM\".MEASUREMENTS VALUES(";
    std::string values;
    std::string statement;
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    while (SourceRow row = source.SourceConnection::FetchRow(*result)) {
        values.clear();
        for (unsigned column = 0; column < row.fieldCount() && column < fields.size(); ++column) {
            const SourceField& field = fields[column];
            const std::string oracleType =
                MapColumnType(field.type, field.length, field.charsetNumber);
            std::optional<std::string_view> value;
            if (!row.isNull(column))
                value = row.value(column);
            if (!value || ValueTravelsIntact(*value, oracleType, field.charsetNumber))
                RenderColumnValue(values, value, oracleType);
        }
        if (!values.empty())
            values.pop_back();
        statement.assign(prefix);
        statement += values;
        statement += ')';
        bytes += statement.size();
        ++cost.rows;
    }
    cost.time = std::chrono::steady_clock::now() - start;
    cost.statementBytes = static_cast<std::int64_t>(bytes);
    source.SourceConnection::FreeResult(*result);
    return cost;
}

std::chrono::nanoseconds MeasureFieldListing(SourceConnection& source, const std::string& table,
                                             int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (std::optional<SourceResult> list = source.SourceConnection::ListFields(table)) {
            while (source.SourceConnection::FetchField(*list)) {
            }
            source.SourceConnection::FreeResult(*list);
        }
    }
    return (std::chrono::steady_clock::now() - start) / rounds;
}
