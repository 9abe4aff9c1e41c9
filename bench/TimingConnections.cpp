#include "TimingConnections.h"

std::optional<SourceResult> TimingSourceConnection::ListFields(const std::string& table) {
    PhaseTimer timer(m_probes.listFields);
    return SourceConnection::ListFields(table);
}

std::optional<SourceField> TimingSourceConnection::FetchField(SourceResult& fieldList) {
    PhaseTimer timer(m_probes.fetchField);
    return SourceConnection::FetchField(fieldList);
}

int TimingSourceConnection::Query(const std::string& statement) {
    PhaseTimer timer(m_probes.query);
    return SourceConnection::Query(statement);
}

std::optional<SourceResult> TimingSourceConnection::StoreResult() {
    PhaseTimer timer(m_probes.storeResult);
    return SourceConnection::StoreResult();
}

SourceRow TimingSourceConnection::FetchRow(SourceResult& result) {
    PhaseTimer timer(m_probes.fetchRow);
    return SourceConnection::FetchRow(result);
}

void TimingTargetConnection::Execute(const std::string& statement) {
    BenchPhase& phase = statement.rfind("INSERT", 0) == 0 ? m_probes.oracleInsert
                        : statement == "COMMIT"           ? m_probes.oracleCommit
                                                          : m_probes.oracleOther;
    PhaseTimer timer(phase);
    TargetConnection::Execute(statement);
}
