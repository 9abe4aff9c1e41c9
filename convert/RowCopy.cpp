#include "RowCopy.h"

#include "convert/ColumnTypeMapping.h"
#include "convert/OracleNames.h"
#include "convert/RunMessages.h"
#include "convert/TableRead.h"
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

const std::string& OracleTypeOf(ColumnType& cached, const SourceField& field) {
    if (cached.typeCode != field.type || cached.length != field.length ||
        cached.charsetNumber != field.charsetNumber) {
        cached.typeCode = field.type;
        cached.length = field.length;
        cached.charsetNumber = field.charsetNumber;
        cached.text = MapColumnType(field.type, field.length, field.charsetNumber);
    }
    return cached.text;
}

std::string DisplayNameOf(const std::string& targetName) {
    std::string name = targetName;
    std::erase(name, '"');
    return std::string(TrimWhiteSpace(name));
}

void SetRowCaption(ConversionWindow& window, std::string& caption, const std::string& displayName,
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
RowRendering RenderRow(SourceConnection& source, const std::string& table, const SourceRow& row,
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
        const std::string& oracleType = OracleTypeOf(types[column], *field);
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

// Rows of one table that Oracle refused with the same error: the first shows its message, the
// rest are only counted, and one summary at the end of the table tells how many followed.
// A table whose every row fails then costs the operator two boxes, not one per row.
class RowFailures {
public:
    // True when this is the first failure of its kind in the table.
    bool Note(const TargetError& error) {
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

    void ShowSummaries(ConversionWindow& window, const std::string& table) const {
        for (const Kind& kind : m_kinds) {
            if (kind.more == 0)
                continue;
            window.ShowMessage(MoreRowsRefusedText(table, kind.more, kind.firstLine),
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

// The quoted retry of an INSERT that Oracle refused for the unquoted table name: a name
// Oracle takes only in quotes ("invalid character": one holding a backquote or brackets).
bool NameWantsQuotes(const TargetError& error) {
    return ErrorReports(error, "missing VALUES keyword", 926) ||
           ErrorReports(error, "invalid table name", 903) ||
           ErrorReports(error, "table or view does not exist", 942) ||
           ErrorReports(error, "invalid character", 911);
}

// One row's INSERT and its COMMIT.
void SendRow(TargetConnection& target, std::string& statement, const std::string& prefix,
             const std::string& values) {
    statement.assign(prefix);
    statement += values;
    statement += ')';
    target.Execute(statement);
    target.Execute("COMMIT");
}

} // namespace

bool CopyTableRows(SourceConnection& source, TargetConnection& target, ConversionWindow& window,
                   const std::string& sourceName, const TargetTable& table, const ReadPlan& plan,
                   const ReadLimits& limits, const std::atomic<bool>& interrupted,
                   TableOutcome& outcome) {
    outcome.rowsCopied = 0;
    outcome.rowsNotCopied = 0;
    outcome.result = TableOutcome::Result::Converted;
    outcome.reason.clear();

    const std::string quotedName = '"' + table.name + '"';
    const std::string& designation = table.quoted ? quotedName : table.name;
    const std::string displayName = DisplayNameOf(table.name);

    const auto cutShort = [&](std::int64_t rowsNotReached, std::string reason) {
        outcome.result = TableOutcome::Result::CopyCutShort;
        outcome.reason = std::move(reason);
        outcome.rowsNotCopied += rowsNotReached;
    };

    TableReader reader(source, sourceName, plan, limits);
    const auto readFailed = [&](TableReader::Status status) {
        if (status == TableReader::Status::QueryRefused) {
            cutShort(0, "MySQL did not return its rows");
            return;
        }
        cutShort(reader.RowsInHand(), "MySQL did not return all its rows");
        window.StopActivityTimer();
        window.ShowMessage(SourceReadFailedText(sourceName), MessageIcon::None);
    };

    const std::string insertPrefix = "INSERT INTO \"SYSTEM\"." + designation + " VALUES(";
    const std::string retryPrefix = "INSERT INTO \"SYSTEM\"." + quotedName + " VALUES(";
    std::vector<ColumnType> types;
    std::string values;
    std::string statement;
    std::string caption;
    std::int64_t rowsLeftOut = 0; // values that cannot travel as literals
    RowFailures failures;

    try {
        while (true) {
            if (interrupted) {
                // Every committed row stays; the rest of the table is counted as not copied.
                cutShort(reader.RowsInHand(), "the run was interrupted");
                failures.ShowSummaries(window, sourceName);
                return false;
            }
            SourceRow row;
            const TableReader::Status status = reader.Next(row);
            outcome.rowsRead = reader.RowsRead();
            if (status == TableReader::Status::End)
                break;
            if (status != TableReader::Status::Row && source.ConnectionGone()) {
                cutShort(reader.RowsInHand(), "MySQL connection lost");
                failures.ShowSummaries(window, sourceName);
                throw SourceConnectionLost{};
            }
            if (status != TableReader::Status::Row) {
                readFailed(status);
                failures.ShowSummaries(window, sourceName);
                return false;
            }
            const unsigned fieldCount = reader.FieldCount();
            types.resize(fieldCount);
            // The row in hand and those stored behind it.
            const std::int64_t rowsLeft = reader.RowsInHand() + 1;
            const RowRendering rendering =
                RenderRow(source, sourceName, row, fieldCount, types, values);
            if (rendering == RowRendering::SourceLost && source.ConnectionGone()) {
                cutShort(rowsLeft, "MySQL connection lost");
                failures.ShowSummaries(window, sourceName);
                throw SourceConnectionLost{};
            }
            if (rendering == RowRendering::SourceLost) {
                cutShort(rowsLeft, "MySQL stopped answering");
                window.StopActivityTimer();
                window.ShowMessage(SourceReadFailedText(sourceName), MessageIcon::None);
                return false;
            }
            if (rendering == RowRendering::Untravelable) {
                ++rowsLeftOut;
                ++outcome.rowsNotCopied;
                SetRowCaption(window, caption, displayName, outcome.rowsCopied);
                continue;
            }
            try {
                SendRow(target, statement, insertPrefix, values);
                ++outcome.rowsCopied;
            } catch (const TargetError& error) {
                window.StopActivityTimer();
                if (SessionIsGone(error))
                    throw;
                std::optional<TargetError> refusal = error;
                if (NameWantsQuotes(error)) {
                    try {
                        SendRow(target, statement, retryPrefix, values);
                        ++outcome.rowsCopied;
                        refusal.reset();
                    } catch (const TargetError& retryError) {
                        // The quoted form reached the table: its refusal is the row's own.
                        if (SessionIsGone(retryError))
                            throw;
                        refusal = retryError;
                    }
                }
                if (refusal) {
                    ++outcome.rowsNotCopied;
                    if (!failures.Note(*refusal)) {
                        // Counted; the summary at the end of the table reports it.
                    } else if (ErrorReports(*refusal, "string literal too long", 1704)) {
                        window.ShowMessage(kDataTooLongText, MessageIcon::None);
                    } else {
                        window.ShowMessage(TargetConnection::ErrorText(*refusal),
                                           MessageIcon::None);
                    }
                }
            }
            SetRowCaption(window, caption, displayName, outcome.rowsCopied);
        }
    } catch (const TargetError& error) {
        // The row in hand and every row after it stay behind.
        cutShort(reader.RowsInHand() + 1, ErrorFirstLine(error));
        failures.ShowSummaries(window, sourceName);
        throw;
    }
    SetRowCaption(window, caption, displayName, outcome.rowsCopied);
    failures.ShowSummaries(window, sourceName);
    if (rowsLeftOut > 0)
        window.ShowMessage(RowsLeftOutText(sourceName, rowsLeftOut), MessageIcon::None);
    return true;
}
