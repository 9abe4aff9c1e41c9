#include "ColumnList.h"

#include "convert/ColumnTypeMapping.h"
#include "convert/ConversionRun.h"
#include "source/SourceConnection.h"

#include <vector>

std::optional<ColumnList> BuildColumnList(SourceConnection& source, ConversionWindow& window,
                                          const std::string& tableName) {
    std::optional<SourceResult> listing = source.ListFields(tableName);
    if (!listing) {
        // A table that cannot be listed because MySQL is gone is no fault of the table.
        if (source.ConnectionGone())
            throw SourceConnectionLost{};
        window.StopActivityTimer();
        window.ShowMessage(tableName + " table is not in expected format.", MessageIcon::None);
        return std::nullopt;
    }

    // Every column's name is known before any is written: a name depends on the earlier ones.
    std::vector<SourceField> fields;
    while (std::optional<SourceField> field = source.FetchField(*listing))
        fields.push_back(std::move(*field));
    std::vector<std::string> originalNames;
    originalNames.reserve(fields.size());
    for (const SourceField& field : fields)
        originalNames.push_back(field.originalName);

    ColumnList list;
    list.names = TableColumnNames::Of(std::move(originalNames));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            list.text += ", ";
        list.text += '"';
        list.text += list.names.oracle[i];
        list.text += "\" ";
        list.text += MapColumnType(fields[i].type, fields[i].length, fields[i].charsetNumber);
    }
    return list;
}
