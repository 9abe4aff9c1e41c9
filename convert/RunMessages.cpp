#include "RunMessages.h"

#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"

namespace {

// "1499" as "1,499": summaries count rows in the thousands.
std::string WithThousandsSeparators(std::int64_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3 && digits[at - 4] != '-'; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

} // namespace

std::string ProgressText(int tablesStarted, const std::string& tablesCheckedText) {
    return std::to_string(tablesStarted) + " of " + tablesCheckedText + " Table(s) are converted.";
}

std::string SourceReadFailedText(const std::string& table) {
    return table + " table could not be read completely from MySQL.";
}

std::string MoreRowsRefusedText(const std::string& table, std::int64_t more,
                                const std::string& firstLine) {
    return table + ": " + WithThousandsSeparators(more) +
           (more == 1 ? " more row was" : " more rows were") + " not copied (" + firstLine + ")";
}

namespace {

std::string Megabytes(std::uint64_t bytes) {
    return WithThousandsSeparators(static_cast<std::int64_t>((bytes + (1u << 20) - 1) >> 20)) +
           " MB";
}

} // namespace

std::string WholeReadQuestion(const std::string& table, std::uint64_t estimatedRows,
                              std::uint64_t bytesNeeded, std::uint64_t bytesAvailable) {
    return table +
           " table has no primary key or unique key to read it by in parts, so it is "
           "read whole: about " +
           WithThousandsSeparators(static_cast<std::int64_t>(estimatedRows)) +
           " rows, which need about " + Megabytes(bytesNeeded) + " of memory, more than the " +
           Megabytes(bytesAvailable) +
           " this computer has available. Read it whole anyway? No leaves the table out.";
}

std::string WholeReadRefusedReason(std::uint64_t bytesNeeded, std::uint64_t bytesAvailable) {
    return "left out: reading it whole would need about " + Megabytes(bytesNeeded) +
           " of memory, more than the " + Megabytes(bytesAvailable) + " available";
}

std::string SourceLostText(const std::string& server, const std::string& lastError,
                           std::size_t tablesNotTakenUp) {
    return "The connection to MySQL server " + server + " was lost and could not be made again (" +
           lastError + "). " + std::to_string(tablesNotTakenUp) + " Table(s) were not taken up.";
}

std::string ReconnectingTitle(int attempt, int attempts) {
    return "MySQL connection lost: reconnecting (" + std::to_string(attempt) + " of " +
           std::to_string(attempts) + ")...";
}

std::string RowsLeftOutText(const std::string& table, std::int64_t rows) {
    return table + ": " + std::to_string(rows) +
           " row(s) were not copied because a binary value holds a zero byte or bytes that are "
           "not UTF-8 text, which no ORACLE text literal can carry.";
}

CompletionMessage MakeCompletionMessage(int tablesChecked, int tablesConverted, int tablesFailed,
                                        std::int64_t rowsNotCopied, bool stoppedEarly) {
    const std::string converted =
        std::to_string(tablesConverted) + " of " + std::to_string(tablesChecked) + " Table(s)";
    if (tablesFailed == 0 && rowsNotCopied == 0) {
        if (!stoppedEarly)
            return {"MySQL to ORACLE conversion completed successfully.", MessageIcon::Information};
        return {"MySQL to ORACLE conversion stopped: " + converted + " are converted.",
                MessageIcon::Information};
    }
    return {std::string(stoppedEarly ? "MySQL to ORACLE conversion stopped with errors: "
                                     : "MySQL to ORACLE conversion completed with errors: ") +
                converted + " are converted, " + std::to_string(tablesFailed) +
                " Table(s) failed and " + std::to_string(rowsNotCopied) +
                " row(s) were not copied.",
            MessageIcon::Exclamation};
}

std::string CompletionDetails(const std::vector<TableOutcome>& outcomes,
                              const std::vector<ConversionRun::NotTakenUp>& notTakenUp) {
    std::string details;
    for (const TableOutcome& outcome : outcomes) {
        details += outcome.mysqlName + " \u2192 " + outcome.oracleName + ": " +
                   std::to_string(outcome.rowsRead) + " row(s) read, " +
                   std::to_string(outcome.rowsCopied) + " copied, " +
                   std::to_string(outcome.rowsNotCopied) + " not copied; ";
        switch (outcome.result) {
        case TableOutcome::Result::Converted:
            details += "converted";
            break;
        case TableOutcome::Result::Refused:
            details += "refused: " + outcome.reason;
            break;
        case TableOutcome::Result::CreationFailed:
            details += "creation failed: " + outcome.reason;
            break;
        case TableOutcome::Result::CopyCutShort:
            details += "copy cut short: " + outcome.reason;
            break;
        }
        details += '\n';
        for (const auto& [mysqlName, oracleName] : outcome.renamedColumns)
            details += "    column " + mysqlName + " \u2192 " + oracleName +
                       " (renamed: an earlier column took " + OracleColumnName(mysqlName) + ")\n";
    }
    for (const ConversionRun::NotTakenUp& table : notTakenUp)
        details += table.name + " \u2192 " + OracleTableName(table.name) +
                   (table.connectionLost ? ": not taken up: MySQL connection lost\n"
                                         : ": not converted, the run was stopped\n");
    return details;
}
