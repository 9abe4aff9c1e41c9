#include "tests/sim/SimFixture.h"

#include "tools/oracle-sim/SqliteDb.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Scope = OracleSimState::FailScope;

const std::string kTablespaceFull =
    "ORA-01653: unable to extend table SYSTEM.T by 128 in tablespace SYSTEM";

// Two sessions, A and B, take turns; a statement's number in its session and in the file:
//   step  1 2 3 4 5 6 7 8
//   who   A A B A B A B A
//   A/B   1 2 1 3 2 4 3 5
struct Step {
    int client; // 0 is A, 1 is B
    std::string sql;
};
const std::vector<Step> kScript = {
    {0, "INSERT INTO T VALUES('1')"}, {0, "INSERT INTO T VALUES('2')"},
    {1, "INSERT INTO T VALUES('3')"}, {0, "INSERT INTO T VALUES('4')"},
    {1, "INSERT INTO T VALUES('5')"}, {0, "COMMIT"},
    {1, "SELECT COUNT(*) FROM T"},    {0, "INSERT INTO T VALUES('8')"},
};

struct FailureCase {
    const char* name;
    bool onward; // failStatementsFrom, else failStatement
    Scope scope;
    int nth;
    std::set<int> failingSteps;
};

const FailureCase kFailureCases[] = {
    {"EverySessionFromItsThird", true, Scope::Session, 3, {4, 6, 7, 8}},
    {"EverySessionFromItsFirst", true, Scope::Session, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"EverySessionFromBeyondTheScript", true, Scope::Session, 6, {}},
    {"FileFromItsThird", true, Scope::File, 3, {3, 4, 5, 6, 7, 8}},
    {"FileFromItsLast", true, Scope::File, 8, {8}},
    // The single failure, for comparison: only the Nth statement fails.
    {"OnlyTheThirdOfEverySession", false, Scope::Session, 3, {4, 7}},
    {"OnlyTheThirdOfTheFile", false, Scope::File, 3, {3}},
};

class SimFailureCases : public SimTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_FALSE(state->executeAs("SYSTEM", "CREATE TABLE T(ID VARCHAR2(5) PRIMARY KEY)"));
    }
};

TEST_P(SimFailureCases, FailTheStatementsTheSwitchNames) {
    const FailureCase& c = GetParam();
    if (c.onward)
        state->failStatementsFrom(c.scope, c.nth, 1653, kTablespaceFull);
    else
        state->failStatement(c.scope, c.nth, 1653, kTablespaceFull);
    SimClient clients[2];
    for (SimClient& client : clients)
        ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());

    std::set<std::string> inserted;
    for (std::size_t i = 0; i < kScript.size(); ++i) {
        const int step = static_cast<int>(i + 1);
        const OciOutcome outcome = clients[kScript[i].client].execute(kScript[i].sql);
        if (c.failingSteps.count(step)) {
            EXPECT_EQ(outcome.ora, 1653) << "step " << step;
            EXPECT_EQ(outcome.text, kTablespaceFull + "\n") << "step " << step;
        } else {
            EXPECT_TRUE(outcome.ok()) << "step " << step << ": " << outcome.text;
            if (kScript[i].sql.rfind("INSERT", 0) == 0)
                inserted.insert(kScript[i].sql.substr(kScript[i].sql.find('\'') + 1, 1));
        }
    }
    // A failed statement was not executed, and its session lives on.
    for (SimClient& client : clients)
        ASSERT_TRUE(client.commit().ok());
    std::set<std::string> stored;
    for (const auto& row : state->rows("SYSTEM", "T"))
        stored.insert(row.at(0).value_or("NULL"));
    EXPECT_EQ(stored, inserted);

    const auto record = state->statements();
    ASSERT_EQ(record.size(), kScript.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].text, kScript[i].sql);
        EXPECT_EQ(record[i].ora, c.failingSteps.count(static_cast<int>(i + 1)) ? 1653 : 0);
    }

    // Clearing the switches lets the next statement through.
    state->clearFailures();
    EXPECT_TRUE(clients[0].execute("SELECT COUNT(*) FROM T").ok());
}

INSTANTIATE_TEST_SUITE_P(Table, SimFailureCases, ::testing::ValuesIn(kFailureCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SimTest, FailuresFromTheNthCountEachNewSessionAfresh) {
    ASSERT_FALSE(state->executeAs("SYSTEM", "CREATE TABLE T(ID VARCHAR2(5))"));
    // Without a text the message is Oracle's own for the number.
    state->failStatementsFrom(Scope::Session, 2, 1013);
    for (int session = 0; session < 3; ++session) {
        SimClient client;
        ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());
        EXPECT_TRUE(client.execute("INSERT INTO T VALUES('x')").ok());
        for (int later = 0; later < 3; ++later) {
            const OciOutcome failed = client.execute("INSERT INTO T VALUES('y')");
            EXPECT_EQ(failed.text, "ORA-01013: user requested cancel of current operation\n");
        }
        ASSERT_TRUE(client.logoff().ok());
    }
    EXPECT_EQ(state->rows("SYSTEM", "T").size(), 3u);
}

// A state file made before failures could last keeps working, and gains the switch.
TEST_F(SimTest, StateFileWithoutTheOnwardColumnIsUpgradedOnOpen) {
    ASSERT_FALSE(state->executeAs("SYSTEM", "CREATE TABLE T(ID VARCHAR2(5))"));
    state.reset();
    {
        oraclesim::SqliteDb db(m_path, oraclesim::SqliteDb::OpenMode::MustExist);
        db.exec("ALTER TABLE failures DROP COLUMN onward");
        db.exec("INSERT INTO failures(scope, nth, ora, message) VALUES('session', 1, 942, '')");
    }
    state.emplace(OracleSimState::open(m_path));
    state->failStatementsFrom(Scope::Session, 3, 1653, kTablespaceFull);
    SimClient client;
    ASSERT_TRUE(client.logon("system", "manager", "ORCL").ok());
    EXPECT_EQ(client.execute("INSERT INTO T VALUES('1')").ora, 942);
    EXPECT_TRUE(client.execute("INSERT INTO T VALUES('2')").ok());
    EXPECT_EQ(client.execute("INSERT INTO T VALUES('3')").ora, 1653);
    EXPECT_EQ(client.execute("INSERT INTO T VALUES('4')").ora, 1653);
}

} // namespace
