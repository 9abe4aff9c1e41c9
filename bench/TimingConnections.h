#pragma once

#include "bench/BenchProbes.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"

#include <optional>
#include <string>

// The connections the benchmark hands the run in place of the plain ones: each server call
// the run makes adds the time it took to a phase of the probes, and otherwise behaves exactly
// as the plain connection does. The probes must outlive the connection.
class TimingSourceConnection : public SourceConnection {
public:
    explicit TimingSourceConnection(BenchProbes& probes) : m_probes(probes) {}

    std::optional<SourceResult> ListFields(const std::string& table) override;
    std::optional<SourceField> FetchField(SourceResult& fieldList) override;
    int Query(const std::string& statement) override;
    std::optional<SourceResult> StoreResult() override;
    SourceRow FetchRow(SourceResult& result) override;

private:
    BenchProbes& m_probes;
};

// Every statement, timed as an INSERT, a COMMIT or any other.
class TimingTargetConnection : public TargetConnection {
public:
    explicit TimingTargetConnection(BenchProbes& probes) : m_probes(probes) {}

    void Execute(const std::string& statement) override;

private:
    BenchProbes& m_probes;
};
