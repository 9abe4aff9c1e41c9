#include "tests/sim/SimFixture.h"

#include "tools/oracle-sim/SqliteDb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const std::string kBusy =
    "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";

using Client = std::optional<SimClient>;

void Ok(SimClient& client, const std::string& sql) {
    const OciOutcome outcome = client.execute(sql);
    ASSERT_TRUE(outcome.ok()) << sql << "\n" << outcome.text;
}

// Two sessions of SYSTEM on one state file: the holder writes to T, the other one wants to
// drop it.
class SimTableLocks : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_FALSE(state->executeAs("SYSTEM", "CREATE TABLE T(ID VARCHAR2(5))"));
        ASSERT_FALSE(state->executeAs("SYSTEM", "CREATE TABLE U(ID VARCHAR2(5))"));
        for (Client* client : {&holder, &other}) {
            client->emplace();
            ASSERT_TRUE((*client)->logon("system", "manager", "ORCL").ok());
        }
    }

    void TearDown() override {
        holder.reset();
        other.reset();
        SimTest::TearDown();
    }

    Client holder;
    Client other;
};

// How the holder's transaction, one uncommitted row in T, comes to an end.
struct TransactionEnd {
    const char* name;
    void (*end)(Client& holder);
    std::size_t rowsKept;
};

const TransactionEnd kTransactionEnds[] = {
    {"OCITransCommit", [](Client& holder) { ASSERT_TRUE(holder->commit().ok()); }, 1},
    {"CommitStatement", [](Client& holder) { Ok(*holder, "COMMIT"); }, 1},
    {"OCITransRollback", [](Client& holder) { ASSERT_TRUE(holder->rollback().ok()); }, 0},
    {"RollbackStatement", [](Client& holder) { Ok(*holder, "ROLLBACK"); }, 0},
    // DDL commits first, whatever table it names.
    {"DdlOnAnotherTable", [](Client& holder) { Ok(*holder, "DROP TABLE U"); }, 1},
    // OCILogoff ends the session with a commit, as OCISessionEnd does.
    {"Logoff", [](Client& holder) { ASSERT_TRUE(holder->logoff().ok()); }, 1},
    // Freeing the environment ends the session without one.
    {"FreedWithoutLogoff", [](Client& holder) { holder.reset(); }, 0},
};

void PrintTo(const TransactionEnd& c, std::ostream* out) {
    *out << c.name;
}

class SimTableLockEnds : public SimTableLocks,
                         public ::testing::WithParamInterface<TransactionEnd> {};

TEST_P(SimTableLockEnds, KeepOtherSessionsDdlOffTheTableUntilThen) {
    Ok(*holder, "INSERT INTO T VALUES('a')");
    const OciOutcome refused = other->execute("DROP TABLE T");
    EXPECT_EQ(refused.ora, 54);
    EXPECT_EQ(refused.text, kBusy + "\n");
    ASSERT_TRUE(state->hasTable("SYSTEM", "T"));

    GetParam().end(holder);
    EXPECT_EQ(state->rows("SYSTEM", "T").size(), GetParam().rowsKept);
    Ok(*other, "DROP TABLE T");
    EXPECT_FALSE(state->hasTable("SYSTEM", "T"));
}

INSTANTIATE_TEST_SUITE_P(Table, SimTableLockEnds, ::testing::ValuesIn(kTransactionEnds),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What the holder does that leaves T open to the other session's DDL.
struct Unlocked {
    const char* name;
    void (*act)(SimClient& holder);
};

const Unlocked kUnlockedCases[] = {
    {"InsertCommittedOnSuccess",
     [](SimClient& holder) {
         ASSERT_TRUE(holder.execute("INSERT INTO T VALUES('a')", 1, 0x20).ok());
     }},
    {"InsertDescribedOnly",
     [](SimClient& holder) {
         ASSERT_TRUE(holder.execute("INSERT INTO T VALUES('a')", 1, 0x10).ok());
     }},
    // A failed statement is undone together with what it took.
    {"FailedInsert",
     [](SimClient& holder) {
         EXPECT_EQ(holder.execute("INSERT INTO T VALUES('abcdef')").ora, 12899);
     }},
    {"Select", [](SimClient& holder) { Ok(holder, "SELECT COUNT(*) FROM T"); }},
    // The lock is the table's own.
    {"InsertIntoAnotherTable", [](SimClient& holder) { Ok(holder, "INSERT INTO U VALUES('a')"); }},
};

void PrintTo(const Unlocked& c, std::ostream* out) {
    *out << c.name;
}

class SimUnlockedTables : public SimTableLocks, public ::testing::WithParamInterface<Unlocked> {};

TEST_P(SimUnlockedTables, CanBeDroppedByAnotherSession) {
    GetParam().act(*holder);
    Ok(*other, "DROP TABLE T");
    EXPECT_FALSE(state->hasTable("SYSTEM", "T"));
}

INSTANTIATE_TEST_SUITE_P(Table, SimUnlockedTables, ::testing::ValuesIn(kUnlockedCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SimTableLocks, HolderDropsItsOwnTable) {
    Ok(*holder, "INSERT INTO T VALUES('a')");
    Ok(*holder, "DROP TABLE T");
    EXPECT_FALSE(state->hasTable("SYSTEM", "T"));
}

TEST_F(SimTableLocks, EverySessionWithRowsInTheTableHoldsItsOwnLock) {
    Ok(*holder, "INSERT INTO T VALUES('a')");
    // Row locks of two sessions do not clash: the other session's INSERT goes in.
    Ok(*other, "INSERT INTO T VALUES('b')");
    // The holder's DDL commits the holder's row, yet the other session's row still locks T.
    EXPECT_EQ(holder->execute("DROP TABLE T").ora, 54);
    EXPECT_EQ(state->rows("SYSTEM", "T").size(), 1u);
    Ok(*other, "COMMIT");
    Ok(*holder, "DROP TABLE T");
}

TEST_F(SimTableLocks, LockOfAnotherProcessLastsUntilThatProcessDies) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        SimClient client;
        const char answer = client.logon("system", "manager", "ORCL").ok() &&
                                    client.execute("INSERT INTO T VALUES('a')").ok()
                                ? 'y'
                                : 'n';
        if (::write(ready[1], &answer, 1) != 1)
            ::_exit(3);
        // Holds its transaction open until it is killed, as a hung or crashing program would.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    const bool holding = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    const OciOutcome whileAlive = holding ? other->execute("DROP TABLE T") : OciOutcome{};
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(holding);
    EXPECT_EQ(whileAlive.ora, 54);

    // Its session never ended, but a process that is gone holds nothing: Oracle rolls back.
    Ok(*other, "DROP TABLE T");
    EXPECT_FALSE(state->hasTable("SYSTEM", "T"));
}

TEST_F(SimTableLocks, StateFileWithoutTheLocksTableGetsItAtLogon) {
    holder.reset();
    other.reset();
    oraclesim::SqliteDb(m_path, oraclesim::SqliteDb::OpenMode::MustExist).exec("DROP TABLE locks");
    for (Client* client : {&holder, &other}) {
        client->emplace();
        ASSERT_TRUE((*client)->logon("system", "manager", "ORCL").ok());
    }
    Ok(*holder, "INSERT INTO T VALUES('a')");
    EXPECT_EQ(other->execute("DROP TABLE T").ora, 54);
}

} // namespace
