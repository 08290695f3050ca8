#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address of one server command request, and the check of the configured base address.
struct ServerRequest {
    std::string name;
    std::string language;
    std::string version;
    bool hasRated = false;
    bool firstInstalled = false;
    std::string action;
    std::string serverPara;

    // base + "?name=...&language=...&version=...&hasRated=0|1&firstInstalled=0|1&action=...
    // &serverPara=...". Every value is percent-encoded, because the action word and the server
    // parameter come from the server and the language from the device: none of them may add or
    // change a query key. A value of unreserved characters only is sent as it is.
    std::string address(const std::string& base) const;

    // Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~.
    static std::string encodeValue(std::string_view value);

    // Checks a configured base address: http or https, a host (name, IPv4 or [IPv6]) with an
    // optional port, an optional path, and no query, fragment, user part, white space or
    // non-ASCII byte (the query is appended to it). Returns the reason of a refusal, or nullopt
    // when the address is usable.
    static std::optional<std::string> checkBase(std::string_view base);
};
