#include "ConnectString.h"

#include "tools/oracle-sim/SimValues.h"

#include <cstdlib>

namespace oraclesim {

namespace {

std::string DescriptorValue(const std::string& upperText, const std::string& original,
                            const std::string& key) {
    const auto at = upperText.find(key);
    if (at == std::string::npos)
        return {};
    auto start = upperText.find('=', at);
    if (start == std::string::npos)
        return {};
    ++start;
    const auto end = upperText.find(')', start);
    return trim(original.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

} // namespace

ServiceTarget parseConnect(const std::string& connect) {
    ServiceTarget target;
    std::string text = trim(connect);
    if (!text.empty() && text.front() == '(') {
        const std::string upper = upperAscii(text);
        target.easyConnect = true;
        target.service = DescriptorValue(upper, text, "SERVICE_NAME");
        target.host = DescriptorValue(upper, text, "HOST");
        const std::string port = DescriptorValue(upper, text, "PORT");
        if (!port.empty())
            target.port = std::strtol(port.c_str(), nullptr, 10);
        return target;
    }
    if (text.find('/') == std::string::npos && text.find(':') == std::string::npos) {
        target.service = text;
        return target;
    }
    target.easyConnect = true;
    if (text.rfind("//", 0) == 0)
        text.erase(0, 2);
    const auto slash = text.find('/');
    const std::string address = text.substr(0, slash);
    if (slash != std::string::npos) {
        target.service = text.substr(slash + 1);
        // host:port/service:server/instance
        target.service = target.service.substr(0, target.service.find_first_of(":/?"));
    }
    const auto colon = address.rfind(':');
    if (colon != std::string::npos && address.find(']') == std::string::npos) {
        target.host = address.substr(0, colon);
        target.port = std::strtol(address.substr(colon + 1).c_str(), nullptr, 10);
    } else {
        target.host = address;
    }
    if (target.host.size() > 2 && target.host.front() == '[')
        target.host = target.host.substr(1, target.host.size() - 2);
    return target;
}

bool sameHost(const std::string& a, const std::string& b) {
    auto normal = [](const std::string& host) {
        const std::string upper = upperAscii(host);
        if (upper == "LOCALHOST" || upper == "127.0.0.1" || upper == "::1")
            return std::string("LOCALHOST");
        return upper;
    };
    return normal(a) == normal(b);
}

} // namespace oraclesim
