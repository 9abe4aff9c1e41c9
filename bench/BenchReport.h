#pragma once

#include "bench/BenchProbes.h"
#include "convert/RunContext.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

class SourceConnection;

// Peak and current resident memory of this process, in KiB (VmHWM and VmRSS).
std::int64_t PeakResidentKiB();
std::int64_t ResidentKiB();

// What a pair of clock readings costs, so that it can be taken off the measured phases.
std::chrono::nanoseconds ClockPairCost();

// Reads the MySQL and then the Oracle password from standard input, one a line.
bool ReadPasswords(std::string& sourcePassword, std::string& targetPassword);

// Connects the context's two connections as Next does and makes the database current; false,
// with what failed on standard error, when either connection fails.
bool ConnectForBench(RunContext& context, const std::string& server, const std::string& login,
                     const std::string& sourcePassword, const std::string& service,
                     const std::string& user, const std::string& targetPassword,
                     const std::string& database);

// What the selection page hands Convert with one table listed and checked.
RunRequest OneTableRequest(const std::string& database, const std::string& table);

// Bytes held by the heap for a stored SELECT of the table on the connection (the malloc
// statistics before and after storing it), and the bytes of its values.
struct StoredResultSize {
    std::int64_t heapBytes = 0;
    std::int64_t valueBytes = 0;
    std::int64_t rows = 0;
};
StoredResultSize MeasureStoredResult(SourceConnection& source, const std::string& table);

// Writes the per-row split of a run of the given rows and wall time as "key value" lines:
// the timed server and window calls, and the rest of the row's time, which is the program's
// own work (type texts, value checks, literals, statement and caption texts, the loop).
void WriteRowSplit(std::ostream& out, const BenchProbes& probes, std::int64_t rows,
                   std::chrono::nanoseconds wall);
