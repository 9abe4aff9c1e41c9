#include "TargetTableCreation.h"

#include "convert/ConversionRun.h"
#include "convert/OracleNames.h"
#include "convert/RowCopy.h"
#include "convert/ValueRendering.h"
#include "target/TargetConnection.h"

namespace {

// Sends the existence query and then the drop. Failures only mean that there was nothing to
// drop; a failed existence query leaves the drop unsent.
void dropIfPresent(TargetConnection& target, const std::string& existenceQuery,
                   const std::string& dropStatement) {
    try {
        target.Execute(existenceQuery);
        target.Execute(dropStatement);
    } catch (const TargetError&) {
    }
}

std::string quoted(const std::string& name) {
    return '"' + name + '"';
}

} // namespace

bool ClaimTargetName(ConversionWindow& window, const std::string& sourceName,
                     std::map<std::string, std::string>& claimedBy) {
    const std::string targetName = OracleTableName(sourceName);
    TableOutcome& outcome = TheConversionRun().currentOutcome();
    std::string reason = OracleTableNameProblem(targetName);
    std::string message;
    if (!reason.empty()) {
        message = sourceName + " table cannot be converted: " + reason + ".";
    } else if (const auto taken = claimedBy.find(targetName); taken != claimedBy.end()) {
        // Its drop would remove the table that the earlier one has just filled.
        reason = "its ORACLE name is already taken by table " + taken->second;
        message = sourceName + " table is not converted: its ORACLE name [" + targetName +
                  "] is already taken by table " + taken->second + " in this conversion.";
    } else {
        claimedBy.emplace(targetName, sourceName);
        return true;
    }
    window.StopActivityTimer();
    window.ShowMessage(message, MessageIcon::None);
    outcome.result = TableOutcome::Result::Refused;
    outcome.reason = reason;
    return false;
}

void CreateTargetTable(ConversionWindow& window, const std::string& sourceName,
                       const std::string& columnList, const std::string& keyClause) {
    ConversionRun& run = TheConversionRun();
    TargetConnection& target = TheTargetConnection();

    const std::string targetName = OracleTableName(sourceName);
    // A quote in the name is doubled so that the query stays one literal and the drop follows.
    std::string existenceQuery = "SELECT COUNT(1)  FROM USER_TABLES WHERE TABLE_NAME = '";
    DoubleQuotes(existenceQuery, targetName);
    existenceQuery += '\'';
    // The drop names the schema the create uses, so that a table converted again by a login
    // other than SYSTEM replaces the earlier one instead of colliding with it.
    const std::string dropStatement =
        "DROP TABLE \"SYSTEM\"." + quoted(targetName) + "  CASCADE CONSTRAINTS";
    dropIfPresent(target, existenceQuery, dropStatement);

    std::string constraints = keyClause;
    UpperCaseUtf8InPlace(constraints);
    constraints.resize(constraints.size() >= 2 ? constraints.size() - 2 : 0);
    const std::string tableBody = "(" + columnList + constraints + ")";

    TableOutcome& outcome = run.currentOutcome();
    // A table whose rows were cut short keeps that account; anything else failed to be made.
    const auto recordFailure = [&outcome](const TargetError& error) {
        if (outcome.result != TableOutcome::Result::CopyCutShort) {
            outcome.result = TableOutcome::Result::CreationFailed;
            outcome.reason = ErrorFirstLine(error);
        }
    };
    try {
        window.StartActivityTimer();
        target.Execute("CREATE TABLE \"SYSTEM\"." + quoted(targetName) + tableBody);
        CopyTableRows(window, targetName);
    } catch (const TargetError& error) {
        window.StopActivityTimer();
        if (ErrorReports(error, "invalid table name", 903)) {
            // The name is tried once more without the schema prefix, and the rows follow it
            // quoted.
            run.quoteTargetName = 1;
            dropIfPresent(target, existenceQuery, "DROP TABLE " + quoted(targetName));
            try {
                target.Execute("CREATE TABLE " + quoted(targetName) + tableBody);
                CopyTableRows(window, targetName);
            } catch (const TargetError& retryError) {
                recordFailure(retryError);
                window.ShowMessage(TargetConnection::ErrorText(retryError), MessageIcon::None);
            }
        } else if (ErrorReports(error, "name is already used by an existing object", 955)) {
            run.quoteTargetName = 1;
            recordFailure(error);
            window.ShowMessage(
                "you don't have sufficient privilege to perform this operation on table [" +
                    targetName + "].",
                MessageIcon::None);
        } else {
            recordFailure(error);
            window.ShowMessage(TargetConnection::ErrorText(error), MessageIcon::None);
        }
        window.StartActivityTimer();
    }
}
