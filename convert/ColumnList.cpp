#include "ColumnList.h"

#include "convert/ColumnTypeMapping.h"
#include "convert/OracleNames.h"
#include "source/SourceConnection.h"

std::optional<std::string> BuildColumnList(SourceConnection& source, ConversionWindow& window,
                                           const std::string& tableName) {
    std::optional<SourceResult> fields = source.ListFields(tableName);
    if (!fields) {
        window.StopActivityTimer();
        window.ShowMessage(tableName + " table is not in expected format.", MessageIcon::None);
        return std::nullopt;
    }

    std::string list;
    while (std::optional<SourceField> field = source.FetchField(*fields)) {
        list += '"';
        list += OracleColumnName(field->originalName);
        list += "\" ";
        list += MapColumnType(field->type, field->length, field->charsetNumber);
        list += ", ";
    }
    if (list.size() >= 2)
        list.resize(list.size() - 2);
    return list;
}
