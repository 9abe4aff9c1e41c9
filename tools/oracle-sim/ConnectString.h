#pragma once

#include <string>

namespace oraclesim {

// Where a connect string leads. A TNS alias names only the service; Easy Connect and
// descriptors also name the listener's host and port.
struct ServiceTarget {
    std::string service;
    std::string host;
    long port = 1521;
    bool easyConnect = false;
};

// Read as Oracle's client reads it: a TNS alias, Easy Connect [//]host[:port][/service] or a
// (DESCRIPTION=...) descriptor.
ServiceTarget parseConnect(const std::string& connect);

// localhost, 127.0.0.1 and ::1 are one host; names compare without case.
bool sameHost(const std::string& a, const std::string& b);

} // namespace oraclesim
