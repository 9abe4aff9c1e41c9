#include "target/TargetConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Runs in a process of its own: once a client library is loaded it stays for the process, so
// the search must not have succeeded earlier in the same process.
namespace {

const std::string kPassword = "pw;never,shown=1";

TargetError openFailure(TargetConnection& connection) {
    try {
        connection.Open("FREEPDB1", "system", kPassword);
    } catch (const TargetError& error) {
        return error;
    }
    ADD_FAILURE() << "Open succeeded without a usable client library";
    return {};
}

std::string oracleHome() {
    const char* home = std::getenv("ORACLE_HOME");
    return home != nullptr ? home : "";
}

TEST(MissingClientTest, OpenRaisesInvalidPointerClassifiedUnavailable) {
    TargetConnection connection;
    const TargetError error = openFailure(connection);
    const std::string text = TargetConnection::ErrorText(error);

    EXPECT_EQ(error.code, kNoClientCode);
    EXPECT_EQ(error.systemMessage, "Invalid pointer");
    EXPECT_EQ(error.oracleErrorNumber, 0);
    ASSERT_TRUE(error.source.has_value());
    ASSERT_TRUE(error.description.has_value());
    EXPECT_NE(text.find("-2147467261"), std::string::npos) << text;

    // The operator learns every name and place that was searched, in order, and what to
    // install.
    const std::string& description = *error.description;
    EXPECT_NE(description.find("libclntsh.so, libclntsh.so.23.1, libclntsh.so.21.1, "
                               "libclntsh.so.20.1, libclntsh.so.19.1, libclntsh.so.18.1, "
                               "libclntsh.so.12.1, libclntsh.so.11.1, in this order"),
              std::string::npos)
        << text;
    std::vector<std::string> places = {"\n  through the system library search"};
    if (oracleHome().empty()) {
        places.push_back("\n  $ORACLE_HOME/lib and $ORACLE_HOME: skipped, ORACLE_HOME is not set");
    } else {
        places.push_back("\n  in " + oracleHome() + "/lib: not found");
        places.push_back("\n  in " + oracleHome() + ": not found");
    }
    std::size_t after = 0;
    for (const std::string& place : places) {
        const std::size_t at = description.find(place, after);
        EXPECT_NE(at, std::string::npos) << place << " missing or out of order in" << text;
        after = at == std::string::npos ? after : at;
    }
    EXPECT_NE(description.find("Instant Client"), std::string::npos) << text;
    EXPECT_NE(description.find("libaio1"), std::string::npos) << text;

    EXPECT_EQ(text.find("could not"), std::string::npos) << text;
    EXPECT_EQ(text.find("invalid username/password"), std::string::npos) << text;
    EXPECT_EQ(ClassifyConnectError(text, error.oracleErrorNumber), ConnectErrorClass::Unavailable);
    EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
}

// Files that go by the client's names but cannot serve are named with the reason, so that
// the operator can tell a broken installation from a missing one.
TEST(MissingClientTest, NamesWhatWasThereButCouldNotServe) {
    TargetConnection connection;
    const TargetError error = openFailure(connection);
    const std::string text = TargetConnection::ErrorText(error);

    EXPECT_EQ(error.code, kNoClientCode);
    EXPECT_NE(text.find("in " + oracleHome() +
                        "/lib: libclntsh.so is not an Oracle client library (lacks "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("OCILogon2"), std::string::npos) << text;
    EXPECT_NE(
        text.find("in " + oracleHome() + ": libclntsh.so.19.1 is there but cannot be loaded ("),
        std::string::npos)
        << text;
    EXPECT_EQ(ClassifyConnectError(text, error.oracleErrorNumber), ConnectErrorClass::Unavailable);
}

// A failed open leaves no session behind: statements are refused with an error, and asking
// again searches again rather than reusing a failed result.
TEST(MissingClientTest, ExecuteAfterFailedOpenRaisesAndOpenRetries) {
    TargetConnection connection;
    const TargetError first = openFailure(connection);
    EXPECT_EQ(first.code, kNoClientCode);

    EXPECT_THROW(connection.Execute("COMMIT"), TargetError);

    const TargetError second = openFailure(connection);
    EXPECT_EQ(second.code, kNoClientCode);
    EXPECT_EQ(second.description, first.description);
}

} // namespace
