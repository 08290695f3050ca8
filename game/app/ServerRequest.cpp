/*
 * Builds the query address of one server request and vets the configured base address that the
 * query is appended to. address() joins the base with seven key=value pairs, and passes each text
 * field through encodeValue. checkBase() walks the base once, in order: scheme, then the authority
 * up to the first '/', split into host and port, then the path. It returns the first refusal
 * reason it meets. The small character-class helpers above serve both halves.
 */
#include "game/app/ServerRequest.h"

#include <cctype>

namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isHostChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.';
}

// Characters a path may hold as they are (RFC 3986 pchar and "/", "%" for escapes).
bool isPathChar(unsigned char c) {
    static constexpr std::string_view extra = "/%!$&'()*+,;=:@";
    return isUnreserved(c) || extra.find(static_cast<char>(c)) != std::string_view::npos;
}

// Only s is lowered, so prefix must already be lower case. An s shorter than prefix never matches.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

std::string ServerRequest::encodeValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // This is only a lower bound, since each escaped byte takes three characters.
    out.reserve(value.size());
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            // Every other byte becomes '%' plus two upper-case hex digits, high nibble first. A
            // space (0x20) gives "%20", and the UTF-8 bytes 0xC3 0xA9 give "%C3%A9".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string ServerRequest::address(const std::string& base) const {
    // The base is copied as it stands, so it should be one that checkBase accepted. The two flags
    // are written as the digits 1 and 0.
    return base + "?name=" + encodeValue(name) + "&language=" + encodeValue(language) +
           "&version=" + encodeValue(version) + "&hasRated=" + (hasRated ? "1" : "0") +
           "&firstInstalled=" + (firstInstalled ? "1" : "0") + "&action=" + encodeValue(action) +
           "&serverPara=" + encodeValue(serverPara);
}

std::optional<std::string> ServerRequest::checkBase(std::string_view base) {
    std::string_view rest;
    if (startsWithNoCase(base, "http://")) {
        // Skips the 7 or 8 scheme characters. What remains is the authority, then an optional
        // path.
        rest = base.substr(7);
    } else if (startsWithNoCase(base, "https://")) {
        rest = base.substr(8);
    } else {
        return "it must start with http:// or https://";
    }
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // close == 1 is "[]", an empty address.
        if (close == std::string_view::npos || close == 1)
            return "the IPv6 host has no closing ']'";
        for (char c : authority.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return "the IPv6 host holds '" + std::string(1, c) + "'";
        }
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return "unexpected text after the IPv6 host";
            port = after.substr(1);
            if (port.empty())
                return "the port is empty";
        }
        // The host keeps its brackets. Only the text between them was checked.
        host = authority.substr(0, close + 1);
    } else {
        // Only the first ':' splits. So "a:1:2" gives port "1:2", which the digit check below
        // refuses.
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty())
                return "the port is empty";
        }
        if (host.empty())
            return "the host name is missing";
        // Any byte other than a letter, digit, '-' or '.' refuses the host. This also refuses a
        // user part ('@') and white space.
        for (char c : host) {
            if (!isHostChar(static_cast<unsigned char>(c)))
                return "the host name holds '" + std::string(1, c) + "'";
        }
    }
    if (!port.empty()) {
        // Capping the length at five digits keeps value at most 99999 before the range test. Both
        // "0" and "65536" are refused.
        if (port.size() > 5)
            return "the port is not a number from 1 to 65535";
        long value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return "the port is not a number from 1 to 65535";
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535)
            return "the port is not a number from 1 to 65535";
    }
    // The path may be empty. A '?' or '#' is refused with its own message before the general
    // character test.
    for (char c : path) {
        if (c == '?' || c == '#')
            return "it may not have a query or fragment (the game appends its own query)";
        if (!isPathChar(static_cast<unsigned char>(c)))
            return "the path holds a character that is not allowed in an address";
    }
    return std::nullopt;
}
