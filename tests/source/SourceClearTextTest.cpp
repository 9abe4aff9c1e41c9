#include "source/SourceConnection.h"
#include "tests/support/WalkedPortListeners.h"

#include <gtest/gtest.h>
#include <mysql.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A fake MySQL server that greets, then asks for the password in clear text, and records every
// byte the client sends. The program offers its login to whatever listens on ports 3306 to
// 3309, so the password must not reach such a listener unless the connection is private.
namespace {

const std::string kPassword = "never-in-the-clear-7Q";

struct ServerScript {
    std::string greetingMethod; // the authentication method the greeting names
    std::string switchTo;       // empty: no switch after the client's first answer
    std::string switchData;
};

std::string littleEndian(unsigned value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        text += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return text;
}

std::string packet(unsigned char sequence, const std::string& payload) {
    return littleEndian(static_cast<unsigned>(payload.size()), 3) + static_cast<char>(sequence) +
           payload;
}

std::string greeting(const std::string& method) {
    // 4.1 protocol, secure connection and plugin authentication; no TLS offered.
    const unsigned capabilities = 0x1u | 0x200u | 0x2000u | 0x8000u | 0x80000u;
    return std::string("\x0a") + "5.5.5-10.11.0-fake" + '\0' + littleEndian(7, 4) + "abcdefgh" +
           '\0' + littleEndian(capabilities & 0xffff, 2) + '\x21' + littleEndian(2, 2) +
           littleEndian(capabilities >> 16, 2) + '\x15' + std::string(10, '\0') + "ijklmnopqrst" +
           '\0' + method + '\0';
}

std::string accessDenied() {
    return std::string("\xff") + littleEndian(1045, 2) + "#28000" + "Access denied";
}

// Listens on ports 3306 to 3309 of a free loopback address, or on a local socket, and serves
// one connection at a time by the script.
class FakeServer {
public:
    FakeServer(ServerScript script, const std::string& socketPath) : m_script(std::move(script)) {
        if (socketPath.empty()) {
            WalkedPortListeners walked = listenOnWalkedPorts(230);
            m_listeners = std::move(walked.sockets);
            m_address = std::move(walked.address);
        } else {
            listenOnSocket(socketPath);
        }
        if (m_listeners.empty()) {
            throw std::runtime_error("no place to listen");
        }
        m_thread = std::thread([this] { serve(); });
    }

    ~FakeServer() {
        finish();
        for (const int listener : m_listeners) {
            close(listener);
        }
    }

    // Lets the conversation under way end (the client has closed its side) and stops.
    void finish() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    const std::string& address() const { return m_address; }

    // What each connection received, and the port it came to; complete after finish().
    std::vector<std::string> received() const {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    std::vector<unsigned short> ports() const {
        std::lock_guard lock(m_mutex);
        return m_ports;
    }

private:
    void listenOnSocket(const std::string& path) {
        unlink(path.c_str());
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
        if (bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
            listen(listener, 8) != 0) {
            close(listener);
            return;
        }
        m_listeners.push_back(listener);
        m_address = "localhost";
    }

    void serve() {
        std::vector<pollfd> polled;
        for (const int listener : m_listeners) {
            polled.push_back({listener, POLLIN, 0});
        }
        while (!m_stop) {
            if (poll(polled.data(), polled.size(), 20) <= 0) {
                continue;
            }
            for (std::size_t i = 0; i < polled.size(); ++i) {
                if ((polled[i].revents & POLLIN) == 0) {
                    continue;
                }
                const int connection = accept(polled[i].fd, nullptr, nullptr);
                if (connection < 0) {
                    continue;
                }
                std::string received = converse(connection);
                close(connection);
                std::lock_guard lock(m_mutex);
                m_received.push_back(std::move(received));
                m_ports.push_back(static_cast<unsigned short>(WalkedPortListeners::kFirstPort + i));
            }
        }
    }

    // Greets, switches methods after the client's first answer when the script says so, and
    // refuses the answer after that; returns everything the client sent until it closed.
    std::string converse(int connection) const {
        send(connection, packet(0, greeting(m_script.greetingMethod)));
        std::string received;
        std::size_t answered = 0;
        std::string pending;
        for (;;) {
            pollfd ready{connection, POLLIN, 0};
            // Only a safety net against a client that hangs; a correct one closes or answers.
            if (poll(&ready, 1, 10000) <= 0) {
                return received + "(no answer)";
            }
            char buffer[4096];
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return received;
            }
            received.append(buffer, static_cast<std::size_t>(got));
            pending.append(buffer, static_cast<std::size_t>(got));
            // One reply per whole packet the client sent.
            while (pending.size() >= 4) {
                const std::size_t length = static_cast<unsigned char>(pending[0]) |
                                           static_cast<unsigned char>(pending[1]) << 8 |
                                           static_cast<unsigned char>(pending[2]) << 16;
                if (pending.size() < 4 + length) {
                    break;
                }
                const auto sequence = static_cast<unsigned char>(pending[3] + 1);
                pending.erase(0, 4 + length);
                if (answered++ == 0 && !m_script.switchTo.empty()) {
                    send(connection,
                         packet(sequence, "\xfe" + m_script.switchTo + '\0' + m_script.switchData));
                } else {
                    send(connection, packet(sequence, accessDenied()));
                }
            }
        }
    }

    static void send(int connection, const std::string& bytes) {
        ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    ServerScript m_script;
    std::string m_address;
    std::vector<int> m_listeners;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::vector<unsigned short> m_ports;
};

struct ClearTextCase {
    const char* name;
    ServerScript script;
    bool overLocalSocket;
    bool passwordMayArrive;
};

void PrintTo(const ClearTextCase& test, std::ostream* out) {
    *out << test.name;
}

const std::string kScramble = std::string("abcdefghijklmnopqrst") + '\0';
const std::string kDialogPasswordQuestion = "\x05Password: ";

const ClearTextCase kCases[] = {
    {"SwitchToClearPasswordOverTcp",
     {"mysql_native_password", "mysql_clear_password", kScramble},
     false,
     false},
    {"GreetingNamesClearPasswordOverTcp", {"mysql_clear_password", "", ""}, false, false},
    {"SwitchToPamDialogOverTcp",
     {"mysql_native_password", "dialog", kDialogPasswordQuestion},
     false,
     false},
    // The local socket never leaves the machine: a PAM login on localhost keeps working.
    {"SwitchToClearPasswordOverLocalSocket",
     {"mysql_native_password", "mysql_clear_password", kScramble},
     true,
     true},
    {"SwitchToPamDialogOverLocalSocket",
     {"mysql_native_password", "dialog", kDialogPasswordQuestion},
     true,
     true},
};

// "localhost" reaches the socket that MYSQL_UNIX_PORT names; the client library reads it once,
// before its first connection in the process, so it is set before any test runs.
std::string localSocketPath() {
    static const std::string path =
        testing::TempDir() + "tw-fake-mysqld-" + std::to_string(::getpid()) + ".sock";
    return path;
}

class ClearTextEnvironment : public testing::Environment {
public:
    void SetUp() override { ::setenv("MYSQL_UNIX_PORT", localSocketPath().c_str(), 1); }
    void TearDown() override { unlink(localSocketPath().c_str()); }
};

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ClearTextEnvironment);

// Connects to a fake server run by the case's script and checks what each of the four
// attempts sent.
void ExpectAttempts(const ClearTextCase& test, bool passwordMayArrive) {
    SourceConnection connection;
    FakeServer server(test.script, test.overLocalSocket ? localSocketPath() : "");
    // A refused method fails like a wrong password: Connect walks on and reports failure.
    EXPECT_FALSE(connection.Connect(server.address(), "tabwright", kPassword));
    server.finish();
    const std::vector<std::string> received = server.received();
    const std::vector<unsigned short> ports = server.ports();

    ASSERT_EQ(received.size(), 4u) << "every attempt reaches the server";
    if (!test.overLocalSocket) {
        EXPECT_EQ(ports, (std::vector<unsigned short>{3306, 3307, 3308, 3309}));
    }
    for (std::size_t attempt = 0; attempt < received.size(); ++attempt) {
        EXPECT_EQ(received[attempt].find("(no answer)"), std::string::npos)
            << "attempt " << attempt << " left the server waiting";
        if (!test.script.switchTo.empty()) {
            EXPECT_NE(received[attempt].find("tabwright"), std::string::npos)
                << "attempt " << attempt << " never got as far as the switch";
        }
        EXPECT_EQ(received[attempt].find(kPassword) != std::string::npos, passwordMayArrive)
            << "attempt " << attempt;
    }
}

std::string CaseName(const testing::TestParamInfo<ClearTextCase>& param) {
    return param.param.name;
}

class ClearTextTest : public testing::TestWithParam<ClearTextCase> {};

TEST_P(ClearTextTest, PasswordTravelsInTheClearOnlyOverThisMachine) {
    ExpectAttempts(GetParam(), GetParam().passwordMayArrive);
}

INSTANTIATE_TEST_SUITE_P(Methods, ClearTextTest, testing::ValuesIn(kCases), CaseName);

// Something else in the process had the library load its own plugins for these methods before
// the first connection: they keep the names and would send the password over any connection,
// so the methods are refused everywhere. Each case needs a process of its own, in which no
// connection has registered the guards yet.
class LibraryPluginsFirstTest : public testing::TestWithParam<ClearTextCase> {};

TEST_P(LibraryPluginsFirstTest, ClearTextMethodsAreRefusedEvenOverThisMachine) {
    // The authentication plugin type; client_plugin.h, which names it, needs a header that
    // Debian's package does not ship.
    constexpr int kAuthenticationPlugin = 2;
    MYSQL* mysql = mysql_init(nullptr);
    ASSERT_NE(mysql, nullptr);
    for (const char* method : {"mysql_clear_password", "dialog"}) {
        EXPECT_NE(mysql_load_plugin(mysql, method, kAuthenticationPlugin, 0), nullptr)
            << method << ": " << mysql_error(mysql);
    }
    mysql_close(mysql);
    if (HasFailure()) {
        return;
    }
    ExpectAttempts(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Methods, LibraryPluginsFirstTest, testing::ValuesIn(kCases), CaseName);

} // namespace
