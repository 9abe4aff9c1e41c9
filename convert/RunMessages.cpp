#include "RunMessages.h"

#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"

std::string ProgressText(int tablesStarted) {
    return std::to_string(tablesStarted) + " of " + TheConversionRun().tablesCheckedText +
           " Table(s) are converted.";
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
                              const std::vector<std::string>& notTakenUp) {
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
    }
    for (const std::string& name : notTakenUp)
        details +=
            name + " \u2192 " + OracleTableName(name) + ": not converted, the run was stopped\n";
    return details;
}
