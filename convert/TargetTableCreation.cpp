#include "TargetTableCreation.h"

#include "convert/OracleNames.h"
#include "convert/Utf8.h"
#include "convert/ValueRendering.h"
#include "target/TargetConnection.h"

namespace {

// Sends the existence query and then the drop. Failures only mean that there was nothing to
// drop; a failed existence query leaves the drop unsent.
void DropIfPresent(TargetConnection& target, const std::string& existenceQuery,
                   const std::string& dropStatement) {
    try {
        target.Execute(existenceQuery);
        target.Execute(dropStatement);
    } catch (const TargetError&) {
    }
}

std::string Quoted(const std::string& name) {
    return '"' + name + '"';
}

// A table whose rows were cut short keeps that account; anything else failed to be made.
void RecordFailure(const TargetError& error, TableOutcome& outcome) {
    if (outcome.result != TableOutcome::Result::CopyCutShort) {
        outcome.result = TableOutcome::Result::CreationFailed;
        outcome.reason = ErrorFirstLine(error);
    }
}

} // namespace

bool ClaimTargetName(ConversionWindow& window, const std::string& sourceName,
                     std::map<std::string, std::string>& claimedBy, TableOutcome& outcome) {
    const std::string targetName = OracleTableName(sourceName);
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

std::optional<TargetTable> CreateTargetTable(TargetConnection& target, ConversionWindow& window,
                                             const std::string& sourceName,
                                             const std::string& columnList,
                                             const std::string& keyClause, TableOutcome& outcome) {
    const std::string targetName = OracleTableName(sourceName);
    // A quote in the name is doubled so that the query stays one literal and the drop follows.
    std::string existenceQuery = "SELECT COUNT(1)  FROM USER_TABLES WHERE TABLE_NAME = '";
    DoubleQuotes(existenceQuery, targetName);
    existenceQuery += '\'';
    // The drop names the schema the create uses, so that a table converted again by a login
    // other than SYSTEM replaces the earlier one instead of colliding with it.
    const std::string dropStatement =
        "DROP TABLE \"SYSTEM\"." + Quoted(targetName) + "  CASCADE CONSTRAINTS";
    DropIfPresent(target, existenceQuery, dropStatement);

    std::string constraints = keyClause;
    UpperCaseUtf8InPlace(constraints);
    constraints.resize(constraints.size() >= 2 ? constraints.size() - 2 : 0);
    const std::string tableBody = "(" + columnList + constraints + ")";

    std::optional<TargetTable> created;
    try {
        window.StartActivityTimer();
        target.Execute("CREATE TABLE \"SYSTEM\"." + Quoted(targetName) + tableBody);
        // A name Oracle would read otherwise unquoted (a blank makes the rest an alias of
        // another table) is quoted from the first row on.
        return TargetTable{targetName, !IsPlainOracleName(targetName)};
    } catch (const TargetError& error) {
        window.StopActivityTimer();
        if (ErrorReports(error, "invalid table name", 903)) {
            // The name is tried once more without the schema prefix, and the rows follow it
            // quoted.
            DropIfPresent(target, existenceQuery, "DROP TABLE " + Quoted(targetName));
            try {
                target.Execute("CREATE TABLE " + Quoted(targetName) + tableBody);
                created = TargetTable{targetName, true};
            } catch (const TargetError& retryError) {
                RecordFailure(retryError, outcome);
                window.ShowMessage(TargetConnection::ErrorText(retryError), MessageIcon::None);
            }
        } else if (ErrorReports(error, "name is already used by an existing object", 955)) {
            RecordFailure(error, outcome);
            window.ShowMessage(
                "you don't have sufficient privilege to perform this operation on table [" +
                    targetName + "].",
                MessageIcon::None);
        } else {
            RecordFailure(error, outcome);
            window.ShowMessage(TargetConnection::ErrorText(error), MessageIcon::None);
        }
        window.StartActivityTimer();
    }
    return created;
}

void ReportTableFailure(ConversionWindow& window, const TargetError& error, TableOutcome& outcome) {
    window.StopActivityTimer();
    RecordFailure(error, outcome);
    window.ShowMessage(TargetConnection::ErrorText(error), MessageIcon::None);
    window.StartActivityTimer();
}
