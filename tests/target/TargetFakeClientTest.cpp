#include "target/OciLibrary.h"
#include "target/TargetConnection.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Against a client library (tests/target/FakeClient.c, found through ORACLE_HOME) with an
// optional function that cannot be bound and a prepare that always fails.
namespace {

std::string clientPath() {
    const char* home = std::getenv("ORACLE_HOME");
    return std::string(home != nullptr ? home : "") + "/lib/libclntsh.so";
}

// A real client's optional features need libraries a machine may lack; binding everything at
// load would refuse the whole client.
TEST(FakeClientTest, LoadsAClientWhoseOptionalFunctionsCannotBeBound) {
    std::string failure;
    const std::unique_ptr<OciLibrary> library = OciLibrary::Load(failure);
    ASSERT_NE(library, nullptr) << failure;
    EXPECT_EQ(library->location, clientPath());

    // The fixture really is such a client: a copy of it bound all at once is refused.
    const std::string copy =
        testing::TempDir() + "fake-client-copy-" + std::to_string(::getpid()) + ".so";
    std::filesystem::copy_file(clientPath(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    void* bound = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* reason = dlerror();
    std::filesystem::remove(copy);
    ASSERT_EQ(bound, nullptr);
    ASSERT_NE(reason, nullptr);
    EXPECT_NE(std::string(reason).find("tabwright_fake_client_feature_not_installed"),
              std::string::npos)
        << reason;
}

// A failed prepare hands out no statement, so the statement pointer it left behind must not be
// released: releasing a handle the client never gave out corrupts a real client's state.
TEST(FakeClientTest, FailedPrepareReleasesNoStatement) {
    TargetConnection connection;
    connection.Open("ANY", "scott", "tiger");
    try {
        connection.Execute("SELEC 1 FROM DUAL");
        ADD_FAILURE() << "a failed prepare was not reported";
    } catch (const TargetError& error) {
        EXPECT_EQ(error.code, kStatementFailedCode);
        EXPECT_EQ(error.oracleErrorNumber, 900);
        EXPECT_EQ(error.description, "ORA-00900: invalid SQL statement");
    }

    void* client = dlopen(clientPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(client, nullptr) << dlerror();
    auto unknownReleases =
        reinterpret_cast<int (*)()>(dlsym(client, "fake_client_unknown_releases"));
    ASSERT_NE(unknownReleases, nullptr);
    EXPECT_EQ(unknownReleases(), 0);
    dlclose(client);
}

// A real client registers thread and exit handlers that point into it, so releasing the last
// owner of the library must leave the file mapped in the process.
TEST(FakeClientTest, ClientStaysInTheProcessAfterItsOwnersAreGone) {
    {
        TargetConnection connection;
        connection.Open("ANY", "scott", "tiger");
    }
    {
        std::string failure;
        const std::unique_ptr<OciLibrary> library = OciLibrary::Load(failure);
        ASSERT_NE(library, nullptr) << failure;
    }

    void* client = dlopen(clientPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(client, nullptr) << "the client library was unloaded";
    if (client != nullptr) {
        dlclose(client);
    }
}

} // namespace
