#include "ConversionEngine.h"

#include "convert/ColumnList.h"
#include "convert/KeyClause.h"
#include "convert/OracleNames.h"
#include "convert/RowCopy.h"
#include "convert/RunMessages.h"
#include "convert/TableRead.h"
#include "convert/TargetTableCreation.h"
#include "convert/Utf8.h"
#include "target/TargetConnection.h"

#include <algorithm>
#include <map>

namespace {

// MySQL names hold at most 64 characters, whatever their byte length.
constexpr std::size_t kLongestDatabaseName = 64;

// One checked table, stage after stage; what each stage finds decides whether the next runs.
void ConvertTable(SourceConnection& source, TargetConnection& target, ConversionWindow& window,
                  const std::string& sourceName, std::map<std::string, std::string>& claimedBy,
                  const ReadLimits& limits, const RunSignals& runSignals, ConversionRun& run,
                  TableOutcome& outcome, bool& reachedOracle) {
    const std::optional<ColumnList> columnList = BuildColumnList(source, window, sourceName);
    if (!columnList) {
        outcome.result = TableOutcome::Result::Refused;
        outcome.reason = "MySQL did not list its columns";
        return;
    }
    if (!ClaimTargetName(window, sourceName, claimedBy, outcome))
        return;
    const ReadPlan plan = PlanTableRead(source, sourceName);
    if (plan.key.empty() && plan.estimatedRows) {
        // A read as a whole that the machine cannot hold would end the program part-way.
        const std::uint64_t needed = MemoryForWholeRead(plan);
        const std::uint64_t available =
            limits.memoryAvailable != 0 ? limits.memoryAvailable : AvailableMemory();
        if (available != 0 && needed > available &&
            !window.AskYesNo(WholeReadQuestion(sourceName, *plan.estimatedRows, needed, available),
                             false)) {
            outcome.result = TableOutcome::Result::Refused;
            outcome.reason = WholeReadRefusedReason(needed, available);
            return;
        }
    }
    const std::string keyClause = BuildKeyClause(source, sourceName, columnList->names);
    reachedOracle = true;
    const std::optional<TargetTable> table =
        CreateTargetTable(target, window, sourceName, columnList->text, keyClause, outcome);
    if (!table)
        return;
    outcome.renamedColumns = columnList->names.Renamed();
    try {
        if (!CopyTableRows(source, target, window, sourceName, *table, plan, limits,
                           runSignals.interrupt, outcome))
            return;
    } catch (const TargetError& error) {
        ReportTableFailure(window, error, outcome);
        return;
    }
    window.SetProgressText(ProgressText(run.tablesStarted, run.tablesCheckedText));
    window.StepTableBar();
    ++run.tablesConverted;
}

} // namespace

ConversionRun RunConversion(SourceConnection& source, TargetConnection& target,
                            ConversionWindow& window, const RunRequest& request,
                            RunSignals& runSignals) {
    ConversionRun run;

    const std::vector<TableListItem>& items = request.tables;
    run.tablesChecked = static_cast<int>(std::count_if(
        items.begin(), items.end(), [](const TableListItem& item) { return item.checked; }));
    run.tablesCheckedText = std::to_string(run.tablesChecked);
    window.SetProgressText(ProgressText(0, run.tablesCheckedText));

    if (run.tablesChecked < 1) {
        window.ShowMessage("Please select at least one table to continue the conversion.",
                           MessageIcon::Exclamation);
        window.RestoreConvertButton();
        return run;
    }
    if (!request.database || request.database->empty() ||
        Utf8CharacterCount(*request.database) > kLongestDatabaseName)
        return run;

    run.started = true;
    window.BeginRunControls(run.tablesChecked);

    // A connection lost in the middle of the run is made again, the title telling so, and the
    // table in hand goes on from where it stood.
    ReconnectPolicy reconnect;
    reconnect.delays = request.reconnectDelays;
    reconnect.onAttempt = [&window](int attempt, int attempts) {
        window.SetTitle(ReconnectingTitle(attempt, attempts));
    };
    reconnect.abandon = &runSignals.interrupt;
    source.SetReconnectPolicy(std::move(reconnect));
    bool sourceLost = false;

    std::map<std::string, std::string> claimedBy;
    std::size_t stoppedAt = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (runSignals.stop || runSignals.interrupt) {
            run.stoppedEarly = run.tablesStarted < run.tablesChecked;
            stoppedAt = i;
            break;
        }
        if (!items[i].checked)
            continue;
        run.currentTable = items[i].name;
        ++run.tablesStarted;
        TableOutcome& outcome = run.tableOutcomes.emplace_back();
        outcome.mysqlName = run.currentTable;
        outcome.oracleName = OracleTableName(run.currentTable);

        const int convertedBefore = run.tablesConverted;
        bool reachedOracle = false;
        try {
            ConvertTable(source, target, window, run.currentTable, claimedBy, request.readLimits,
                         runSignals, run, outcome, reachedOracle);
        } catch (const SourceConnectionLost&) {
            // No table can be read any more: the one in hand ends here, and unless Oracle
            // already heard of it, it was never taken up.
            sourceLost = true;
            stoppedAt = i + 1;
            if (!reachedOracle) {
                run.tableOutcomes.pop_back();
                run.notTakenUp.push_back({items[i].name, true});
            } else if (outcome.result == TableOutcome::Result::Converted) {
                outcome.result = TableOutcome::Result::CopyCutShort;
                outcome.reason = "MySQL connection lost";
            }
        }
        if (run.tablesConverted == convertedBefore)
            ++run.tablesFailed;
        if (sourceLost)
            break;
    }
    source.SetReconnectPolicy({});
    // An interrupt ends the run early even when it cut the last table short.
    if (runSignals.interrupt)
        run.stoppedEarly = true;
    for (std::size_t i = stoppedAt; i < items.size(); ++i) {
        if (items[i].checked) {
            run.notTakenUp.push_back({items[i].name, sourceLost});
            // Tables a lost connection kept from the run failed; those a Stop left did not.
            if (sourceLost)
                ++run.tablesFailed;
        }
    }
    if (sourceLost) {
        window.StopActivityTimer();
        window.ShowMessage(
            SourceLostText(source.ServerName(), source.LastError(), run.notTakenUp.size()),
            MessageIcon::None);
    }

    window.EndRunControls();
    const std::size_t toUncheck = std::min(request.checkMarksToClear, items.size());
    for (std::size_t i = 0; i < toUncheck; ++i)
        window.UncheckTable(static_cast<int>(i));
    const CompletionMessage completion =
        MakeCompletionMessage(run.tablesChecked, run.tablesConverted, run.tablesFailed,
                              run.RowsNotCopied(), run.stoppedEarly);
    window.ShowCompletionMessage(completion.text, completion.icon,
                                 CompletionDetails(run.tableOutcomes, run.notTakenUp));
    runSignals.stop = false;
    runSignals.interrupt = false;
    return run;
}
