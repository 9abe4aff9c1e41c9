#include "source/SourceConnection.h"
#include "tests/support/TestMariaDb.h"
#include "tests/support/WalkedPortListeners.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Listens on ports 3306 to 3309 of one free loopback address, accepts every connection and
// drops it at once, recording the port it came to: a server that refuses everyone at the
// first packet, without any wait.
class DroppingListeners {
public:
    DroppingListeners() : m_listeners(listenOnWalkedPorts(200)) {
        if (m_listeners.sockets.empty()) {
            throw std::runtime_error("no loopback address with ports 3306 to 3309 free");
        }
        m_thread = std::thread([this] { serve(); });
    }

    ~DroppingListeners() {
        m_stop = true;
        m_thread.join();
        for (const int socket : m_listeners.sockets) {
            close(socket);
        }
    }

    DroppingListeners(const DroppingListeners&) = delete;
    DroppingListeners& operator=(const DroppingListeners&) = delete;

    const std::string& address() const { return m_listeners.address; }

    std::vector<unsigned short> ports() const {
        std::lock_guard lock(m_mutex);
        return m_ports;
    }

private:
    void serve() {
        std::vector<pollfd> polled;
        for (const int socket : m_listeners.sockets) {
            polled.push_back({socket, POLLIN, 0});
        }
        while (!m_stop) {
            if (poll(polled.data(), polled.size(), 20) <= 0) {
                continue;
            }
            for (std::size_t i = 0; i < polled.size(); ++i) {
                if (polled[i].revents & POLLIN) {
                    const int accepted = accept(polled[i].fd, nullptr, nullptr);
                    if (accepted >= 0) {
                        close(accepted);
                        std::lock_guard lock(m_mutex);
                        m_ports.push_back(
                            static_cast<unsigned short>(WalkedPortListeners::kFirstPort + i));
                    }
                }
            }
        }
    }

    WalkedPortListeners m_listeners;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<unsigned short> m_ports;
};

// One field of the first row a query returns; a failed query or a missing row or value fails
// the test and reads as a text no server sends.
std::string firstRowField(SourceConnection& connection, const char* query, unsigned field) {
    if (connection.Query(query) != 0) {
        ADD_FAILURE() << "the query failed: " << query;
        return "(query failed)";
    }
    std::optional<SourceResult> result = connection.StoreResult();
    if (!result || result->fieldCount() <= field) {
        ADD_FAILURE() << "no result with field " << field << ": " << query;
        return "(no result)";
    }
    const SourceRow row = connection.FetchRow(*result);
    if (!row || row[field] == nullptr) {
        ADD_FAILURE() << "no row: " << query;
        return "(no row)";
    }
    return row[field];
}

TEST(SourcePortWalk, TriesPorts3306To3309InTurnAndFailsOnceAfterTheFourth) {
    DroppingListeners listeners;
    SourceConnection connection;

    EXPECT_FALSE(
        connection.Connect(listeners.address(), TestMariaDb::kLogin, TestMariaDb::kPassword));

    EXPECT_EQ(listeners.ports(), (std::vector<unsigned short>{3306, 3307, 3308, 3309}));
}

TEST(SourcePortWalk, ReachesAServerThatListensOnPort3308Only) {
    SourceConnection connection;

    ASSERT_TRUE(
        connection.Connect(TestMariaDb::host(), TestMariaDb::kLogin, TestMariaDb::kPassword));

    EXPECT_EQ(firstRowField(connection, "SELECT @@port", 0), "3308");

    // This server offers no TLS, like a stock installation: it is reached in the clear.
    EXPECT_EQ(firstRowField(connection, "SHOW SESSION STATUS LIKE 'Ssl_cipher'", 1), "");
}

} // namespace
