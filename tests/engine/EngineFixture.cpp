#include "EngineFixture.h"

#include "convert/ConversionEngine.h"
#include "convert/ConversionRun.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"
#include "tests/support/TestMariaDb.h"
#include "tests/support/TestName.h"
#include "tools/oracle-sim/OracleSimState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

const char* const kService = "FREEPDB1";
const char* const kOraclePassword = "sim-secret";

} // namespace

void EngineFixture::SetUp() {
    const std::string name = CurrentTestName();
    // MariaDB names stop at 64 characters; the hash keeps cut names of parameterised
    // tests apart when they run side by side.
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08zx", std::hash<std::string>{}(name)&0xFFFFFFFFu);
    m_database = "eng_" + name.substr(0, 50) + "_" + hash;
    TestMariaDb::exec("DROP DATABASE IF EXISTS `" + m_database + "`; CREATE DATABASE `" +
                      m_database + "` CHARACTER SET utf8mb4");

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tabwright-engine-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    m_statePath = (folder / (name + ".sqlite")).string();
    std::filesystem::remove(m_statePath);
    m_sim = std::make_unique<OracleSimState>(OracleSimState::create(m_statePath));
    m_sim->addService(kService);
    m_sim->addAccount(kService, "SYSTEM", kOraclePassword, true);
    m_sim->addAccount(kService, "SCOTT", kOraclePassword, true);
    setenv("ORACLE_SIM_STATE", m_statePath.c_str(), 1);
    setenv("ORACLE_HOME", TABWRIGHT_SIM_ORACLE_HOME, 0);

    auto source = std::make_unique<RecordingSource>();
    m_sourceQueries = &source->queries;
    m_context =
        std::make_unique<RunContext>(std::move(source), std::make_unique<TargetConnection>());
    connectSource(TestMariaDb::kLogin, TestMariaDb::kPassword);
}

void EngineFixture::TearDown() {
    m_context.reset();
    m_sim.reset();
    std::error_code ignored;
    std::filesystem::remove(m_statePath, ignored);
}

void EngineFixture::connectSource(const std::string& login, const std::string& password) {
    ASSERT_TRUE(m_context->Source().Connect(TestMariaDb::host(), login, password));
    m_context->Source().UseDatabase(m_database);
}

void EngineFixture::sourceSql(const std::string& sql) {
    TestMariaDb::exec("USE `" + m_database + "`; " + sql);
}

std::unique_ptr<ConsoleWindow> EngineFixture::convert(const std::vector<std::string>& tables,
                                                      RunOptions options) {
    // A new session for every run, as a Next before Convert would open.
    try {
        m_context->Target().Open(kService, m_oracleUser, kOraclePassword);
    } catch (const TargetError& error) {
        ADD_FAILURE() << TargetConnection::ErrorText(error);
    }

    auto window = std::make_unique<ConsoleWindow>(tables, m_database, nullptr);
    for (std::size_t i = 0; i < options.checked.size(); ++i)
        window->setChecked(static_cast<int>(i), options.checked[i]);
    if (options.onCall) {
        ConsoleWindow* raw = window.get();
        window->onCall = [raw, onCall = options.onCall](const std::string& line) {
            onCall(*raw, line);
        };
    }
    window->setAnswer(options.answer);
    RunRequest request = window->request(options.checkedTablesLength.value_or(tables.size()));
    request.readLimits = options.readLimits;
    request.reconnectDelays = options.reconnectDelays;
    if (request.reconnectDelays.empty())
        request.reconnectDelays = {std::chrono::milliseconds(50), std::chrono::milliseconds(50)};
    EXPECT_TRUE(m_context->StartRun(*window, std::move(request)));
    m_context->WaitForRun();
    return window;
}

std::vector<std::string> EngineFixture::callsOf(const ConsoleWindow& window,
                                                const std::string& kind) {
    std::vector<std::string> calls;
    for (const std::string& line : window.lines()) {
        if (line == kind || line.rfind(kind + " ", 0) == 0)
            calls.push_back(line);
    }
    return calls;
}

std::vector<std::string> EngineFixture::messageTexts(const ConsoleWindow& window) {
    std::vector<std::string> texts;
    for (const ConsoleWindow::Message& message : window.messages())
        texts.push_back(message.text);
    return texts;
}

std::vector<std::string> EngineFixture::sourceQueries() const {
    return *m_sourceQueries;
}

std::vector<ReceivedStatement> EngineFixture::statements() const {
    std::vector<ReceivedStatement> received;
    for (const OracleSimState::Statement& statement : m_sim->statements())
        received.push_back({statement.text, statement.ora, statement.message});
    return received;
}

std::vector<OracleRow> EngineFixture::oracleRows(const std::string& table,
                                                 const std::string& owner) const {
    if (!m_sim->hasTable(owner, table))
        return {};
    return m_sim->rows(owner, table);
}

bool EngineFixture::oracleTableExists(const std::string& table, const std::string& owner) const {
    return m_sim->hasTable(owner, table);
}

std::vector<OracleSimState::Column> EngineFixture::oracleColumns(const std::string& table) const {
    return m_sim->columns("SYSTEM", table);
}

void EngineFixture::failStatement(int nth, int ora, const std::string& message) {
    m_sim->failStatement(OracleSimState::FailScope::Session, nth, ora, message);
}
