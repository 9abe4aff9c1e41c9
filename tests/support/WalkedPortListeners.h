#pragma once

#include <string>
#include <vector>

// Sockets listening on ports 3306 to 3309, the ports the connection walks, of one loopback
// address: the place for a stand-in server that the program must find on its walk.
struct WalkedPortListeners {
    static constexpr unsigned short kFirstPort = 3306;
    static constexpr unsigned short kLastPort = 3309;

    std::string address;      // empty when no address had all four ports free
    std::vector<int> sockets; // one a port, 3306 first; the caller closes them
};

// Tries 127.0.0.<firstAddressByte> to 127.0.0.254 in turn and listens on the first address
// whose four ports are all free.
WalkedPortListeners listenOnWalkedPorts(int firstAddressByte);
