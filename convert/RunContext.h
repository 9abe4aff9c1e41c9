#pragma once

#include "convert/ConversionRun.h"
#include "convert/ConversionWindow.h"
#include "convert/TableRead.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SourceConnection;
class TargetConnection;

// One item of the table check list as the window shows it when Convert is pressed.
struct TableListItem {
    std::string name;
    bool checked = false;
};

// What Convert hands the run: the database selection and the table list as the window shows
// them. The lists cannot change while the run works, so the run keeps its own copy.
struct RunRequest {
    std::optional<std::string> database; // nothing when no database is selected
    std::vector<TableListItem> tables;
    // How many items, from the first, get their check marks cleared at the end: the length
    // the selection page gave its list of checked tables when a check last changed.
    std::size_t checkMarksToClear = 0;
    // How much of a table one read may hold.
    ReadLimits readLimits;
    // The waits before each attempt to connect to MySQL again when the connection is lost.
    std::vector<std::chrono::milliseconds> reconnectDelays{
        std::chrono::seconds(1), std::chrono::seconds(5), std::chrono::seconds(15),
        std::chrono::seconds(30)};
};

// The two connections and the conversion worker, owned by the application and passed to
// whatever works on them. One run at a time.
class RunContext {
public:
    RunContext();
    // For a caller that watches the connections (a timing wrapper, say).
    RunContext(std::unique_ptr<SourceConnection> source, std::unique_ptr<TargetConnection> target);
    // A running worker is asked to stop and waited for.
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    SourceConnection& Source() { return *m_source; }
    TargetConnection& Target() { return *m_target; }

    // Starts the run on a worker thread of its own. Refuses (false) while the worker of an
    // earlier run is still running; a finished one is joined first.
    bool StartRun(ConversionWindow& window, RunRequest request);
    // Asks the run to stop before its next table. Any thread.
    void RequestStop() { m_signals.stop = true; }
    bool StopRequested() const { return m_signals.stop; }
    // Asks the run to end after the row in hand, keeping every committed row. Any thread,
    // a signal handler included (it only stores an atomic flag).
    void RequestInterrupt() { m_signals.interrupt = true; }
    // True from StartRun until the worker's last act.
    bool Running() const { return m_workerRunning; }
    // Waits for the worker of the latest StartRun, if any.
    void WaitForRun();
    // The record of the latest run that finished; readable once Running() is false.
    const ConversionRun& LastRun() const { return m_lastRun; }

    // The run itself, on the calling thread.
    ConversionRun Run(ConversionWindow& window, const RunRequest& request);

private:
    std::unique_ptr<SourceConnection> m_source;
    std::unique_ptr<TargetConnection> m_target;
    RunSignals m_signals;
    std::atomic<bool> m_workerRunning{false};
    std::thread m_worker;
    ConversionRun m_lastRun;
};
