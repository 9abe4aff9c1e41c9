#include "ConversionEngine.h"

#include "convert/ColumnList.h"
#include "convert/ConversionRun.h"
#include "convert/KeyClause.h"
#include "convert/OracleNames.h"
#include "convert/RunMessages.h"
#include "convert/TargetTableCreation.h"

#include <algorithm>

namespace {

// MySQL names hold at most 64 characters, whatever their byte length.
constexpr std::size_t kLongestDatabaseName = 64;

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

void RunConversion(ConversionWindow& window) {
    ConversionRun& run = TheConversionRun();

    run.stopRequested = 0;
    run.tablesStarted = 0;
    run.sourceTableRejected = 0;
    run.tablesConverted = 0;
    run.tablesFailed = 0;
    run.stoppedEarly = false;
    run.tableOutcomes.clear();
    // The check marks cleared at the end are those the selection page counted before the run.
    const std::size_t checkedLength = CheckedTables().size();

    int itemCount = window.TableItemCount();
    int tablesChecked = 0;
    std::vector<bool> checkedAtStart;
    for (int i = 0; i < itemCount; ++i) {
        checkedAtStart.push_back(window.IsTableChecked(i));
        if (checkedAtStart.back())
            ++tablesChecked;
    }
    run.tablesChecked = tablesChecked;
    run.tablesCheckedText = std::to_string(tablesChecked);
    window.SetProgressText(ProgressText(0));

    if (run.tablesChecked < 1) {
        window.ShowMessage("Please select at least one table to continue the conversion.",
                           MessageIcon::Exclamation);
        window.RestoreConvertButton();
        return;
    }
    std::string database;
    if (!window.SelectedDatabase(database) || database.empty() ||
        characterCount(database) > kLongestDatabaseName)
        return;

    itemCount = window.TableItemCount();
    window.BeginRunControls(run.tablesChecked);

    const std::vector<std::string>& tableNames = TableNames();
    std::map<std::string, std::string> claimedBy;
    int stoppedAt = itemCount;
    for (int i = 0; i < itemCount; ++i) {
        if (run.stopRequested == 1) {
            run.stoppedEarly = run.tablesStarted < run.tablesChecked;
            stoppedAt = i;
            break;
        }
        if (!window.IsTableChecked(i))
            continue;
        const auto slot = static_cast<std::size_t>(i);
        run.currentTable = slot < tableNames.size() ? tableNames[slot] : std::string();
        ++run.tablesStarted;
        const int convertedBefore = run.tablesConverted;
        TableOutcome& outcome = run.tableOutcomes.emplace_back();
        outcome.mysqlName = run.currentTable;
        outcome.oracleName = OracleTableName(run.currentTable);

        const std::string columnList = BuildColumnList(window, run.currentTable);
        if (run.sourceTableRejected != 1 && ClaimTargetName(window, run.currentTable, claimedBy)) {
            const std::string keyClause = BuildKeyClause(run.currentTable);
            CreateTargetTable(window, run.currentTable, columnList, keyClause);
        }
        if (run.tablesConverted == convertedBefore)
            ++run.tablesFailed;
    }

    // Checked tables that a Stop left untouched; the lists cannot change during a run.
    std::vector<std::string> notTakenUp;
    for (int i = stoppedAt; i < itemCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (slot < checkedAtStart.size() && checkedAtStart[slot])
            notTakenUp.push_back(slot < tableNames.size() ? tableNames[slot] : std::string());
    }

    window.EndRunControls();
    const std::size_t toUncheck = std::min(checkedLength, static_cast<std::size_t>(itemCount));
    for (std::size_t i = 0; i < toUncheck; ++i)
        window.UncheckTable(static_cast<int>(i));
    std::int64_t rowsNotCopied = 0;
    for (const TableOutcome& outcome : run.tableOutcomes)
        rowsNotCopied += outcome.rowsNotCopied;
    const CompletionMessage completion = MakeCompletionMessage(
        run.tablesChecked, run.tablesConverted, run.tablesFailed, rowsNotCopied, run.stoppedEarly);
    window.ShowCompletionMessage(completion.text, completion.icon,
                                 CompletionDetails(run.tableOutcomes, notTakenUp));
    run.stopRequested = 0;
}

int ConversionThreadProc(ConversionWindow* window) {
    RunConversion(*window);
    // The last act of the worker: from here on the exit path leaves it alone.
    TheConversionRun().workerRunning = false;
    return 0;
}

bool StartConversionWorker(ConversionWindow& window) {
    ConversionRun& run = TheConversionRun();
    if (run.workerRunning)
        return false;
    if (run.workerThread.joinable())
        run.workerThread.join();
    run.workerRunning = true;
    run.workerThread = std::thread(ConversionThreadProc, &window);
    return true;
}
