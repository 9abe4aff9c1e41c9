#pragma once

#include "convert/RunContext.h"
#include "source/SourceConnection.h"
#include "tests/engine/ConsoleWindow.h"
#include "tools/oracle-sim/OracleSimState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One statement the Oracle simulator received, with its outcome: 0 for success, else the
// ORA number.
struct ReceivedStatement {
    std::string text;
    int ora = 0;
    std::string message;
};

using OracleRow = std::vector<std::optional<std::string>>;

// The source connection of the tests' runs: every statement it sends is kept. Only the run's
// worker sends, and the test reads after the run.
class RecordingSource : public SourceConnection {
public:
    int Query(const std::string& statement) override {
        queries.push_back(statement);
        return SourceConnection::Query(statement);
    }
    std::vector<std::string> queries;
};

// A conversion from a database of the test MariaDB into a fresh simulator state of its own.
// Each test gets a database named after it and an Oracle account SYSTEM.
class EngineFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects the test's source connection anew and makes the test's database current.
    void connectSource(const std::string& login, const std::string& password);
    // Statements run as root in the test's database.
    void sourceSql(const std::string& sql);
    const std::string& database() const { return m_database; }

    struct RunOptions {
        std::vector<bool> checked;                      // all checked when empty
        std::optional<std::size_t> checkedTablesLength; // the item count when absent
        std::function<void(ConsoleWindow&, const std::string& line)> onCall;
        ReadLimits readLimits;
        // The waits before each attempt to connect to MySQL again; when empty, two short
        // ones, so that a test of a lost connection does not wait a minute.
        std::vector<std::chrono::milliseconds> reconnectDelays;
        // How the run's questions are answered; the default button's answer when absent.
        std::optional<bool> answer;
    };
    // Runs the conversion on its worker, as Convert does, and waits for it.
    std::unique_ptr<ConsoleWindow> convert(const std::vector<std::string>& tables,
                                           RunOptions options = {});

    // Every statement the run's source connection sent to MySQL, in order.
    std::vector<std::string> sourceQueries() const;

    // What the simulator holds.
    std::vector<ReceivedStatement> statements() const;
    std::vector<OracleRow> oracleRows(const std::string& table,
                                      const std::string& owner = "SYSTEM") const;
    bool oracleTableExists(const std::string& table, const std::string& owner = "SYSTEM") const;
    std::vector<OracleSimState::Column> oracleColumns(const std::string& table) const;
    // The nth statement of every session (from 1) fails with the ORA error.
    void failStatement(int nth, int ora, const std::string& message = {});

    // Only the lines of one kind of window call ("SetTitle", "ShowMessage", ...).
    static std::vector<std::string> callsOf(const ConsoleWindow& window, const std::string& kind);
    static std::vector<std::string> messageTexts(const ConsoleWindow& window);

    // The connections and the worker of the test's runs, made afresh for every test.
    std::unique_ptr<RunContext> m_context;
    const std::vector<std::string>* m_sourceQueries = nullptr;
    std::string m_database;
    std::string m_statePath;
    std::unique_ptr<OracleSimState> m_sim;
    std::string m_oracleUser = "SYSTEM";
};
