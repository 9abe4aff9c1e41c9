#include "source/SourceConnection.h"
#include "tests/support/TestMariaDb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Against a server that offers TLS without requiring it, listening on port 3307 only: the
// attempt on 3306 fails first, and the one on 3307 must still ask for TLS.
namespace {

// The cipher of this session as the server reports it; empty for a session in the clear.
std::string sessionCipher(SourceConnection& connection) {
    if (connection.Query("SHOW SESSION STATUS LIKE 'Ssl_cipher'") != 0) {
        ADD_FAILURE() << "the status query failed";
        return "(query failed)";
    }
    std::optional<SourceResult> result = connection.StoreResult();
    if (!result || result->fieldCount() != 2) {
        ADD_FAILURE() << "no status row";
        return "(no row)";
    }
    const SourceRow row = connection.FetchRow(*result);
    return row && row[1] != nullptr ? row[1] : "(no row)";
}

TEST(SourceTls, ServerOfferingTlsIsReachedEncrypted) {
    SourceConnection connection;
    ASSERT_TRUE(
        connection.Connect(TestMariaDb::host(), TestMariaDb::kLogin, TestMariaDb::kPassword));

    const std::string cipher = sessionCipher(connection);
    EXPECT_FALSE(cipher.empty()) << "the session is not encrypted";
    EXPECT_NE(cipher.find("AES"), std::string::npos) << cipher;
}

} // namespace
