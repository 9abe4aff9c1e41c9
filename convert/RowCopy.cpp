#include "RowCopy.h"

#include "convert/ColumnTypeMapping.h"
#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"
#include "convert/RunMessages.h"
#include "convert/ValueRendering.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The type text of one column. The field list is read anew for every row, but its
// descriptions rarely change, so the mapping is only redone when they do.
struct ColumnType {
    int typeCode = -1;
    std::uint32_t length = 0;
    std::uint32_t charsetNumber = 0;
    std::string text;
};

const std::string& oracleTypeOf(ColumnType& cached, const SourceField& field) {
    if (cached.typeCode != field.type || cached.length != field.length ||
        cached.charsetNumber != field.charsetNumber) {
        cached.typeCode = field.type;
        cached.length = field.length;
        cached.charsetNumber = field.charsetNumber;
        cached.text = MapColumnType(field.type, field.length, field.charsetNumber);
    }
    return cached.text;
}

std::string displayNameOf(const std::string& targetName) {
    std::string name = targetName;
    std::erase(name, '"');
    return std::string(TrimWhiteSpace(name));
}

void setRowCaption(ConversionWindow& window, std::string& caption, const std::string& displayName,
                   std::int64_t rowsConverted) {
    caption.assign("Converting Table: [");
    caption += displayName;
    caption += "] ";
    caption += std::to_string(rowsConverted);
    caption += " rows converted...";
    window.SetTitle(caption);
}

enum class RowRendering {
    Rendered,
    SourceLost,   // the column descriptions could not be had for every column
    Untravelable, // a value cannot arrive intact as a literal
};

// The VALUES list of one row, from a field list of its own.
RowRendering renderRow(SourceConnection& source, const std::string& table, const SourceRow& row,
                       unsigned fieldCount, std::vector<ColumnType>& types, std::string& values) {
    std::optional<SourceResult> fields = source.ListFields(table);
    if (!fields)
        return RowRendering::SourceLost;
    values.clear();
    RowRendering rendering = RowRendering::Rendered;
    for (unsigned column = 0; column < fieldCount; ++column) {
        std::optional<SourceField> field = source.FetchField(*fields);
        if (!field || column >= row.fieldCount()) {
            rendering = RowRendering::SourceLost;
            break;
        }
        const std::string& oracleType = oracleTypeOf(types[column], *field);
        std::optional<std::string_view> value;
        if (!row.isNull(column))
            value = row.value(column);
        if (value && !ValueTravelsIntact(*value, oracleType, field->charsetNumber)) {
            rendering = RowRendering::Untravelable;
            break;
        }
        RenderColumnValue(values, value, oracleType);
    }
    source.FreeResult(*fields);
    if (rendering == RowRendering::Rendered && !values.empty())
        values.pop_back();
    return rendering;
}

// "1499" as "1,499": summaries count rows in the thousands.
std::string withThousandsSeparators(std::int64_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3 && digits[at - 4] != '-'; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// Rows of one table that Oracle refused with the same error: the first shows its message, the
// rest are only counted, and one summary at the end of the table tells how many followed.
// A table whose every row fails then costs the operator two boxes, not one per row.
class RowFailures {
public:
    // True when this is the first failure of its kind in the table.
    bool note(const TargetError& error) {
        const std::string key = error.oracleErrorNumber != 0
                                    ? std::to_string(error.oracleErrorNumber)
                                    : ErrorFirstLine(error);
        for (Kind& kind : m_kinds) {
            if (kind.key == key) {
                ++kind.more;
                return false;
            }
        }
        m_kinds.push_back({key, ErrorFirstLine(error), 0});
        return true;
    }

    void showSummaries(ConversionWindow& window, const std::string& table) const {
        for (const Kind& kind : m_kinds) {
            if (kind.more == 0)
                continue;
            window.ShowMessage(table + ": " + withThousandsSeparators(kind.more) +
                                   (kind.more == 1 ? " more row was" : " more rows were") +
                                   " not copied (" + kind.firstLine + ")",
                               MessageIcon::None);
        }
    }

private:
    struct Kind {
        std::string key;
        std::string firstLine;
        std::int64_t more = 0;
    };
    std::vector<Kind> m_kinds;
};

// Errors after which the session is gone: every later row would fail the same way and show
// its own message box, so the table is given up at once instead.
bool sessionLost(const TargetError& error) {
    switch (error.oracleErrorNumber) {
    case 28:   // your session has been killed
    case 1012: // not logged on
    case 1033: // initialization or shutdown in progress
    case 1034: // ORACLE not available
    case 1089: // immediate shutdown in progress
    case 1092: // ORACLE instance terminated
    case 3113: // end-of-file on communication channel
    case 3114: // not connected to ORACLE
    case 3135: // connection lost contact
        return true;
    default:
        return false;
    }
}

} // namespace

void CopyTableRows(ConversionWindow& window, const std::string& targetName) {
    ConversionRun& run = TheConversionRun();
    SourceConnection& source = TheSourceConnection();
    TargetConnection& target = TheTargetConnection();
    // A table re-created after its first copy failed is counted afresh: its rows are new.
    TableOutcome& outcome = run.currentOutcome();
    outcome.rowsCopied = 0;
    outcome.rowsNotCopied = 0;
    outcome.result = TableOutcome::Result::Converted;
    outcome.reason.clear();

    const std::string quotedName = '"' + targetName + '"';
    // A name Oracle would read otherwise unquoted (a blank makes the rest an alias of another
    // table) is quoted from the first row on.
    const bool quoteFirst = run.quoteTargetName != 0 || !IsPlainOracleName(targetName);
    const std::string& designation = quoteFirst ? quotedName : targetName;
    run.quoteTargetName = 0;
    const std::string displayName = displayNameOf(targetName);
    const std::string table = run.currentTable;

    const auto cutShort = [&](std::int64_t rowsNotReached, std::string reason) {
        outcome.result = TableOutcome::Result::CopyCutShort;
        outcome.reason = std::move(reason);
        outcome.rowsNotCopied += rowsNotReached;
    };

    if (source.Query("SELECT * FROM " + QuoteSourceName(table)) != 0) {
        cutShort(0, "MySQL did not return its rows");
        return;
    }
    std::optional<SourceResult> result = source.StoreResult();
    if (!result) {
        cutShort(0, "MySQL did not return all its rows");
        window.StopActivityTimer();
        window.ShowMessage(table + " table could not be read completely from MySQL.",
                           MessageIcon::None);
        return;
    }
    std::int64_t rowsLeft = result->rowCount();
    outcome.rowsRead = rowsLeft;
    const unsigned fieldCount = result->fieldCount();

    const std::string insertPrefix = "INSERT INTO \"SYSTEM\"." + designation + " VALUES(";
    const std::string retryPrefix = "INSERT INTO \"SYSTEM\"." + quotedName + " VALUES(";
    std::vector<ColumnType> types(fieldCount);
    std::string values;
    std::string statement;
    std::string caption;
    std::int64_t rowsLeftOut = 0; // values that cannot travel as literals
    RowFailures failures;

    try {
        while (SourceRow row = source.FetchRow(*result)) {
            const RowRendering rendering = renderRow(source, table, row, fieldCount, types, values);
            if (rendering == RowRendering::SourceLost) {
                cutShort(rowsLeft, "MySQL stopped answering");
                window.StopActivityTimer();
                window.ShowMessage(table + " table could not be read completely from MySQL.",
                                   MessageIcon::None);
                return;
            }
            if (rendering == RowRendering::Untravelable) {
                ++rowsLeftOut;
                ++outcome.rowsNotCopied;
                setRowCaption(window, caption, displayName, outcome.rowsCopied);
                --rowsLeft;
                continue;
            }
            statement.assign(insertPrefix);
            statement += values;
            statement += ')';
            try {
                target.Execute(statement);
                target.Execute("COMMIT");
                ++outcome.rowsCopied;
            } catch (const TargetError& error) {
                window.StopActivityTimer();
                if (sessionLost(error))
                    throw;
                // "invalid character": a name Oracle takes only in quotes, such as one holding
                // a backquote or brackets, which the quoted form below inserts like any other.
                if (ErrorReports(error, "missing VALUES keyword", 926) ||
                    ErrorReports(error, "invalid table name", 903) ||
                    ErrorReports(error, "table or view does not exist", 942) ||
                    ErrorReports(error, "invalid character", 911)) {
                    // A failure of the quoted form is left to the caller, which gives the
                    // table up.
                    statement.assign(retryPrefix);
                    statement += values;
                    statement += ')';
                    target.Execute(statement);
                    target.Execute("COMMIT");
                    ++outcome.rowsCopied;
                } else {
                    ++outcome.rowsNotCopied;
                    if (!failures.note(error)) {
                        // Counted; the summary at the end of the table reports it.
                    } else if (ErrorReports(error, "string literal too long", 1704)) {
                        window.ShowMessage("Data Length is too long.", MessageIcon::None);
                    } else {
                        window.ShowMessage(TargetConnection::ErrorText(error), MessageIcon::None);
                    }
                }
            }
            setRowCaption(window, caption, displayName, outcome.rowsCopied);
            --rowsLeft;
        }
    } catch (const TargetError& error) {
        // The row in hand and every row after it stay behind.
        cutShort(rowsLeft, ErrorFirstLine(error));
        failures.showSummaries(window, table);
        throw;
    }
    if (rowsLeft == 0)
        setRowCaption(window, caption, displayName, outcome.rowsCopied);
    failures.showSummaries(window, table);
    if (rowsLeftOut > 0) {
        window.ShowMessage(table + ": " + std::to_string(rowsLeftOut) +
                               " row(s) were not copied because a binary value holds a zero "
                               "byte or bytes that are not UTF-8 text, which no ORACLE text "
                               "literal can carry.",
                           MessageIcon::None);
    }

    window.SetProgressText(ProgressText(run.tablesStarted));
    window.StepTableBar();
    ++run.tablesConverted;
}
