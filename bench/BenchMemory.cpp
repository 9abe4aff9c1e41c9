// Converts one MySQL table into Oracle through the engine and reports what the run held in
// memory and how soon its rows began to arrive: the program's resident memory when idle
// (connected, before the run) and at its peak, the time from the run's start and from the
// table's CREATE TABLE to its first INSERT, and the MySQL queries that read the table.
//
//   tabwright-bench-memory [--stop-after ROWS] MYSQL-SERVER LOGIN ORACLE-SERVICE ORACLE-USER
//                          DATABASE TABLE
//
// With --stop-after the run is interrupted once ROWS rows have been sent (RequestInterrupt:
// it ends after the row in hand), so that the start of a table too large to copy in a
// benchmark can be measured. The MySQL and then the Oracle password are read from standard
// input, one a line. Figures go to standard output as "key value" lines.

#include "bench/BenchProbes.h"
#include "bench/BenchReport.h"
#include "bench/TimingConnections.h"
#include "bench/TimingWindow.h"
#include "convert/ConversionRun.h"
#include "convert/RunContext.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the statements that read the table apart from the catalogue queries: a read as a
// whole is "SELECT * FROM `t`" alone, a chunk the same with its ORDER BY and LIMIT.
class CountingSourceConnection : public TimingSourceConnection {
public:
    CountingSourceConnection(BenchProbes& probes, std::string table)
        : TimingSourceConnection(probes), m_tableRead("SELECT * FROM " + QuoteSourceName(table)) {}

    int Query(const std::string& statement) override {
        ++queries;
        if (statement == m_tableRead)
            ++wholeReads;
        else if (statement.rfind(m_tableRead + " ", 0) == 0 &&
                 statement.find(" LIMIT ") != std::string::npos) {
            ++chunkReads;
            if (firstChunkRead.empty())
                firstChunkRead = statement;
        }
        return TimingSourceConnection::Query(statement);
    }

    // Only the worker writes these; read them after it has been joined.
    std::int64_t queries = 0;
    std::int64_t wholeReads = 0;
    std::int64_t chunkReads = 0;
    std::string firstChunkRead;

private:
    const std::string m_tableRead;
};

// Notes when the table's CREATE TABLE and its first INSERT reached the connection, and hands
// every INSERT's number to a watcher.
class WatchedTargetConnection : public TimingTargetConnection {
public:
    explicit WatchedTargetConnection(BenchProbes& probes) : TimingTargetConnection(probes) {}

    void Execute(const std::string& statement) override {
        const Clock::time_point now = Clock::now();
        if (statement.rfind("INSERT", 0) == 0) {
            if (!firstInsert)
                firstInsert = now;
            ++inserts;
            if (onInsert)
                onInsert(inserts);
        } else if (statement.rfind("CREATE TABLE", 0) == 0 && !createTable) {
            createTable = now;
        }
        TimingTargetConnection::Execute(statement);
    }

    // Set before the run starts; called on the worker.
    std::function<void(std::int64_t)> onInsert;
    std::optional<Clock::time_point> createTable;
    std::optional<Clock::time_point> firstInsert;
    std::int64_t inserts = 0;
};

// Answers a question about reading a table whole with Yes, so that the read is measured, and
// counts the questions.
class AnsweringWindow : public QuietWindow {
public:
    bool AskYesNo(const std::string& text, bool) override {
        questions.push_back(text);
        return true;
    }
    std::vector<std::string> questions;
};

// Resets the process's VmHWM to its current VmRSS, so that the peak is the run's own.
bool ResetPeakResident() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// The largest VmRSS seen by reading it every few milliseconds, for comparison with VmHWM.
class ResidentSampler {
public:
    ResidentSampler()
        : m_thread([this](const std::stop_token& stop) {
              while (!stop.stop_requested()) {
                  const std::int64_t now = ResidentKiB();
                  std::int64_t seen = m_largest.load();
                  while (now > seen && !m_largest.compare_exchange_weak(seen, now)) {
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    void Restart() { m_largest = ResidentKiB(); }
    std::int64_t Largest() const { return m_largest; }

private:
    std::atomic<std::int64_t> m_largest{0};
    std::jthread m_thread;
};

double Milliseconds(Clock::duration time) {
    return static_cast<double>(
               std::chrono::duration_cast<std::chrono::microseconds>(time).count()) /
           1000.0;
}

const char* ResultName(TableOutcome::Result result) {
    switch (result) {
    case TableOutcome::Result::Converted:
        return "converted";
    case TableOutcome::Result::Refused:
        return "refused";
    case TableOutcome::Result::CreationFailed:
        return "creation_failed";
    case TableOutcome::Result::CopyCutShort:
        return "cut_short";
    }
    return "unknown";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::int64_t stopAfter = 0;
    if (args.size() >= 2 && args[0] == "--stop-after") {
        try {
            stopAfter = std::stoll(args[1]);
        } catch (const std::exception&) {
            stopAfter = 0;
        }
        if (stopAfter <= 0) {
            std::cerr << "--stop-after needs a number of rows\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 6) {
        std::cerr << "usage: " << argv[0]
                  << " [--stop-after ROWS] MYSQL-SERVER LOGIN ORACLE-SERVICE ORACLE-USER DATABASE "
                     "TABLE\n";
        return 2;
    }
    const std::string& database = args[4];
    const std::string& table = args[5];
    std::string sourcePassword;
    std::string targetPassword;
    if (!ReadPasswords(sourcePassword, targetPassword)) {
        std::cerr << "Two passwords expected on standard input, MySQL first.\n";
        return 2;
    }

    ResidentSampler sampler;
    BenchProbes probes;
    auto sourceOwned = std::make_unique<CountingSourceConnection>(probes, table);
    auto targetOwned = std::make_unique<WatchedTargetConnection>(probes);
    CountingSourceConnection& source = *sourceOwned;
    WatchedTargetConnection& target = *targetOwned;
    RunContext context(std::move(sourceOwned), std::move(targetOwned));
    if (!ConnectForBench(context, args[0], args[1], sourcePassword, args[2], args[3],
                         targetPassword, database))
        return 1;
    RunRequest request = OneTableRequest(database, table);

    // Resident memory now and then during the run, read on the worker every so many rows.
    constexpr std::int64_t kCurveStep = 50000;
    std::vector<std::pair<std::int64_t, std::int64_t>> curve;
    curve.reserve(256);
    target.onInsert = [&](std::int64_t inserts) {
        if (inserts % kCurveStep == 0 && curve.size() < curve.capacity())
            curve.emplace_back(inserts, ResidentKiB());
        if (stopAfter > 0 && inserts == stopAfter)
            context.RequestInterrupt();
    };

    AnsweringWindow quiet;
    TimingWindow window(quiet, probes);
    const std::int64_t idle = ResidentKiB();
    const bool peakReset = ResetPeakResident();
    sampler.Restart();
    probes = BenchProbes{};
    source.queries = 0;
    const Clock::time_point start = Clock::now();
    if (!context.StartRun(window, std::move(request)))
        return 1;
    context.WaitForRun();
    const Clock::duration wall = Clock::now() - start;
    // VmHWM is the kernel's own record, but it may lag a sample by a few pages: the larger.
    const std::int64_t recordedPeak = PeakResidentKiB();
    const std::int64_t sampledPeak = sampler.Largest();
    const std::int64_t peak = std::max(recordedPeak, sampledPeak);
    const std::int64_t residentAtEnd = ResidentKiB();

    const ConversionRun& run = context.LastRun();
    std::cout << "table " << table << "\n";
    if (!run.tableOutcomes.empty()) {
        const TableOutcome& outcome = run.tableOutcomes.front();
        std::cout << "table_result " << ResultName(outcome.result) << "\n";
        if (!outcome.reason.empty())
            std::cout << "table_reason " << outcome.reason << "\n";
        std::cout << "rows_read " << outcome.rowsRead << "\n";
        std::cout << "rows_copied " << outcome.rowsCopied << "\n";
        std::cout << "rows_not_copied " << outcome.rowsNotCopied << "\n";
    }
    std::cout << "stop_after_rows " << stopAfter << "\n";
    std::cout << "wall_s " << Milliseconds(wall) / 1000.0 << "\n";
    if (target.inserts > 0)
        std::cout << "rows_per_s "
                  << static_cast<double>(target.inserts) / (Milliseconds(wall) / 1000.0) << "\n";
    if (target.firstInsert) {
        std::cout << "run_start_to_first_insert_ms " << Milliseconds(*target.firstInsert - start)
                  << "\n";
        if (target.createTable)
            std::cout << "create_table_to_first_insert_ms "
                      << Milliseconds(*target.firstInsert - *target.createTable) << "\n";
    }
    if (target.createTable)
        std::cout << "run_start_to_create_table_ms " << Milliseconds(*target.createTable - start)
                  << "\n";
    std::cout << "source_queries " << source.queries << "\n";
    std::cout << "source_whole_reads " << source.wholeReads << "\n";
    std::cout << "source_chunk_reads " << source.chunkReads << "\n";
    std::cout << "source_other_queries " << source.queries - source.wholeReads - source.chunkReads
              << "\n";
    if (!source.firstChunkRead.empty())
        std::cout << "first_chunk_read " << source.firstChunkRead << "\n";
    std::cout << "questions_asked " << quiet.questions.size() << "\n";
    std::cout << "idle_resident_kib " << idle << "\n";
    std::cout << "peak_reset " << (peakReset ? "yes" : "no") << "\n";
    std::cout << "recorded_peak_resident_kib " << recordedPeak << "\n";
    std::cout << "sampled_peak_resident_kib " << sampledPeak << "\n";
    std::cout << "peak_resident_kib " << peak << "\n";
    std::cout << "peak_over_idle_kib " << peak - idle << "\n";
    std::cout << "resident_at_end_kib " << residentAtEnd << "\n";
    for (const auto& [rows, resident] : curve)
        std::cout << "resident_at_rows " << rows << " " << resident << "\n";
    for (const std::string& message : window.messages)
        std::cout << "message " << message << "\n";

    if (run.tableOutcomes.empty())
        return 1;
    const TableOutcome& outcome = run.tableOutcomes.front();
    const bool complete = outcome.result == TableOutcome::Result::Converted;
    const bool stoppedAsAsked = stopAfter > 0 && outcome.rowsCopied == stopAfter;
    return complete || stoppedAsAsked ? 0 : 1;
}
