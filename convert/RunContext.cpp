#include "RunContext.h"

#include "convert/ConversionEngine.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"

RunContext::RunContext()
    : RunContext(std::make_unique<SourceConnection>(), std::make_unique<TargetConnection>()) {}

RunContext::RunContext(std::unique_ptr<SourceConnection> source,
                       std::unique_ptr<TargetConnection> target)
    : m_source(std::move(source)), m_target(std::move(target)) {}

RunContext::~RunContext() {
    // The connections go with the context, so a worker still at work is stopped and waited
    // for first. Its window calls must still be answered: whoever owns the window waits for
    // the run before the window goes.
    RequestInterrupt();
    WaitForRun();
}

bool RunContext::StartRun(ConversionWindow& window, RunRequest request) {
    if (m_workerRunning)
        return false;
    WaitForRun();
    // Cleared here rather than by the run, so that an interrupt given while the worker starts
    // is kept.
    m_signals.stop = false;
    m_signals.interrupt = false;
    m_workerRunning = true;
    m_worker = std::thread([this, &window, request = std::move(request)] {
        ConversionRun run = Run(window, request);
        m_lastRun = std::move(run);
        // The last act of the worker: from here on the exit path leaves it alone.
        m_workerRunning = false;
    });
    return true;
}

void RunContext::WaitForRun() {
    if (m_worker.joinable())
        m_worker.join();
}

ConversionRun RunContext::Run(ConversionWindow& window, const RunRequest& request) {
    return RunConversion(*m_source, *m_target, window, request, m_signals);
}
