#include "WalkedPortListeners.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace {

// The four listening sockets on one address, or none when any of the ports is taken there.
std::vector<int> listenOnAddress(const std::string& address) {
    std::vector<int> sockets;
    for (unsigned short port = WalkedPortListeners::kFirstPort;
         port <= WalkedPortListeners::kLastPort; ++port) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &where.sin_addr);
        if (bind(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
            listen(socket, 8) != 0) {
            close(socket);
            for (const int opened : sockets) {
                close(opened);
            }
            return {};
        }
        sockets.push_back(socket);
    }
    return sockets;
}

} // namespace

WalkedPortListeners listenOnWalkedPorts(int firstAddressByte) {
    for (int n = firstAddressByte; n < 255; ++n) {
        const std::string address = "127.0.0." + std::to_string(n);
        std::vector<int> sockets = listenOnAddress(address);
        if (!sockets.empty()) {
            return {address, std::move(sockets)};
        }
    }
    return {};
}
