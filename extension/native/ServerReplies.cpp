/*
 * Pure rules that turn short reply fields and device texts into values: digit tables for the
 * refresh period and the banner alpha, a splitter for colon-separated command replies, a
 * model-name lookup, query escaping, and two checks on text from the server. None keeps state
 * between calls.
 */
#include "extension/native/ServerReplies.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace ext::native {

// The period steps by 15 seconds per digit, but '4' has no case, so it falls to the default of 60
// along with '0' and any non-digit; '9' gives 150, not 135.
int refreshSecondsFor(char digit) {
    switch (digit) {
        case '1':
            return 15;
        case '2':
            return 30;
        case '3':
            return 45;
        case '5':
            return 75;
        case '6':
            return 90;
        case '7':
            return 105;
        case '8':
            return 120;
        case '9':
            return 150;
        default:
            return 60;
    }
}

// A listed digit gives itself divided by ten, so '3' gives 0.3f; '0', '1', '8' and any other
// character give 0.8f, so every result lies between 0.2 and 0.9.
float alphaFor(char digit) {
    switch (digit) {
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '9':
            return static_cast<float>(digit - '0') / 10.0f;
        default:
            return 0.8f;
    }
}

// Tracing "a::b" gives "a", then "", then "b"; at that point find returns npos, substr takes the
// rest and the loop stops. Each word is a view into the caller's text and is valid only during the
// call.
void forEachCommandWord(std::string_view reply, const std::function<void(std::string_view)>& take) {
    for (;;) {
        const std::size_t colon = reply.find(':');
        take(reply.substr(0, colon));
        if (colon == std::string_view::npos)
            return;
        reply.remove_prefix(colon + 1);
    }
}

std::string modelName(const std::string& machine) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"i386", "ios_Simulator"},
        {"x86_64", "ios_Simulator"},
        {"iPhone1,1", "iPhone_1G"},
        {"iPhone1,2", "iPhone_3G"},
        {"iPhone2,1", "iPhone_3GS"},
        {"iPhone3,1", "iPhone_4"},
        {"iPhone3,2", "iPhone_4_Verizon"},
        {"iPhone3,3", "iPhone_4_CDMA"},
        {"iPhone4,1", "iPhone_4S"},
        {"iPhone5,1", "iPhone_5"},
        {"iPhone5,2", "iPhone_5"},
        {"iPhone6,1", "iPhone_5S"},
        {"iPhone6,2", "iPhone_5S"},
        {"iPhone7,2", "iPhone_6"},
        {"iPhone7,1", "iPhone_6_Plus"},
        {"iPhone8,1", "iPhone_6s"},
        {"iPhone8,2", "iPhone_6s_Plus"},
        {"iPod1,1", "iPod_Touch_1G"},
        {"iPod2,1", "iPod_Touch_2G"},
        {"iPod3,1", "iPod_Touch_3G"},
        {"iPod4,1", "iPod_Touch_4G"},
        {"iPod5,1", "iPod_Touch_5G"},
        {"iPad1,1", "iPad_1"},
        {"iPad2,1", "iPad_2_WiFi"},
        {"iPad2,4", "iPad_2_WiFi"},
        {"iPad2,2", "iPad_2_GSM"},
        {"iPad2,3", "iPad_2_CDMA"},
        {"iPad2,5", "iPad_Mini_WiFi"},
        {"iPad3,1", "iPad_3_WIFI"},
        {"iPad3,2", "iPad_3_CDMA"},
        {"iPad3,3", "iPad_3_GSM"},
        {"iPad3,4", "iPad_4_WIFI"},
    };
    // The match is exact and case-sensitive over a linear table, and several machine texts share
    // one name, such as both simulator architectures.
    for (const auto& [key, name] : names) {
        if (machine == key)
            return std::string(name);
    }
    return "ios_Device";
}

// Encoding works per byte, so a multi-byte UTF-8 character becomes one %XX per byte ("é", bytes C3
// A9, becomes "%C3%A9"), and a space becomes %20, never '+'.
std::string percentEncode(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble is c >> 4 and the low nibble is c & 0x0F, always in uppercase hex.
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

bool isPlainFileName(const std::string& name) {
    // The view is given an explicit length of 3 so that it includes the NUL byte; a view built
    // from the literal alone would stop before it.
    return !name.empty() && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Checks one sequence at a time: the lead byte sets how many continuation bytes follow and
// supplies its payload bits, and each continuation byte shifts in six more bits.
bool isUtf8(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t more = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The sequence is rejected when its last byte, at i + more, would fall at or past the end.
        if (i + more >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, below least[1] = 0x80, and is refused; ED A0 80 decodes
        // to 0xD800, a surrogate. A lead byte of F5 to F7 passes the mask but decodes above
        // 0x10FFFF.
        if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

}  // namespace ext::native
