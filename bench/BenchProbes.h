#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class SourceConnection;

// Time spent in the server and window calls the run makes, gathered by the timing
// connections (TimingConnections.h) and the timing window (TimingWindow.h) that the benchmark
// hands the run in place of the plain ones. Written by the conversion worker only and read
// after it has been joined.
struct BenchPhase {
    std::int64_t calls = 0;
    std::chrono::nanoseconds time{0};
};

struct BenchProbes {
    BenchPhase listFields; // SourceConnection::ListFields: one server round trip a row
    BenchPhase fetchField; // SourceConnection::FetchField
    BenchPhase fetchRow;   // SourceConnection::FetchRow
    // The table's reads (whole or a chunk at a time) and the run's catalogue queries.
    BenchPhase query;        // SourceConnection::Query
    BenchPhase storeResult;  // SourceConnection::StoreResult
    BenchPhase oracleInsert; // TargetConnection::Execute of an INSERT
    BenchPhase oracleCommit; // TargetConnection::Execute of COMMIT
    BenchPhase oracleOther;  // every other statement (existence query, DROP, CREATE)
    BenchPhase window;       // every ConversionWindow call
};

// Adds the time since construction to a phase when it goes out of scope.
class PhaseTimer {
public:
    explicit PhaseTimer(BenchPhase& phase)
        : m_phase(phase), m_start(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        m_phase.time += std::chrono::steady_clock::now() - m_start;
        ++m_phase.calls;
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    BenchPhase& m_phase;
    std::chrono::steady_clock::time_point m_start;
};

// The program's own work for every row of the table, measured apart from the run and
// without the probes: type texts, value checks, literals and the INSERT statement around
// them. The run's calls of these pure functions are not timed one by one; this is their
// cost.
struct OwnWorkCost {
    std::int64_t rows = 0;
    std::chrono::nanoseconds time{0};
    std::int64_t statementBytes = 0;
};
OwnWorkCost MeasureOwnWork(SourceConnection& source, const std::string& table);

// One field listing of the table on the connection, on average.
std::chrono::nanoseconds MeasureFieldListing(SourceConnection& source, const std::string& table,
                                             int rounds);
