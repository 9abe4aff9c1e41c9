#include "target/OciLibrary.h"
#include "target/TargetConnection.h"
#include "tools/oracle-sim/OracleSimState.h"

#include <gtest/gtest.h>

#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Runs once per way of installing the client (a CTest test each, since a loaded client stays
// for the process): a copy of the Oracle simulator sits where an installation of that kind
// keeps the client, and TABWRIGHT_EXPECTED_CLIENT names the file that must be the one found.
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Every client library file the process has loaded, by the path the loader opened.
std::vector<std::string> loadedClientFiles() {
    std::vector<std::string> files;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("libclntsh") != std::string::npos) {
                static_cast<std::vector<std::string>*>(data)->push_back(
                    std::filesystem::canonical(name).string());
            }
            return 0;
        },
        &files);
    return files;
}

TEST(ClientLayoutTest, FindsTheClientWhereThisLayoutKeepsItAndLogsOn) {
    const std::string expected = environment("TABWRIGHT_EXPECTED_CLIENT");
    ASSERT_FALSE(expected.empty()) << "TABWRIGHT_EXPECTED_CLIENT is not set";

    const std::string statePath =
        testing::TempDir() + "target-layout-" + std::to_string(::getpid()) + ".db";
    {
        OracleSimState state = OracleSimState::create(statePath);
        state.addService("FREEPDB1", "localhost", 1521);
        state.addAccount("FREEPDB1", "SYSTEM", "manager", true);
    }
    ::setenv("ORACLE_SIM_STATE", statePath.c_str(), 1);

    // The search, in a process that holds no client yet, names the file it found. Searched
    // again, the loader would hand back the file already in the process by its library name.
    {
        std::string failure;
        const std::unique_ptr<OciLibrary> library = OciLibrary::Load(failure);
        ASSERT_NE(library, nullptr) << failure;
        EXPECT_EQ(std::filesystem::path(library->location).filename(),
                  std::filesystem::path(expected).filename());
    }

    TargetConnection connection;
    try {
        connection.Open("FREEPDB1", "system", "manager");
        connection.Execute("CREATE TABLE SYSTEM.LAYOUT (A VARCHAR2(5))");
    } catch (const TargetError& error) {
        ADD_FAILURE() << TargetConnection::ErrorText(error);
    }

    // Exactly one client file was loaded: the first that the search order reaches.
    EXPECT_EQ(loadedClientFiles(),
              std::vector<std::string>{std::filesystem::canonical(expected).string()});

    EXPECT_TRUE(OracleSimState::open(statePath).hasTable("SYSTEM", "LAYOUT"));
    std::remove(statePath.c_str());
}

} // namespace
