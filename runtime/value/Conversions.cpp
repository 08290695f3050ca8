/*
 * Implements the language's number conversions on doubles. wrap32 reduces a value to 0..2^32-1 for
 * the int and uint casts. stringToNumber trims white space, then tries a hex reader, the Infinity
 * keyword, or a strict grammar check followed by std::from_chars. numberToString takes the
 * shortest scientific output of std::to_chars and places the decimal point according to the
 * exponent.
 */
#include "runtime/value/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rt {

namespace {

constexpr double kTwo32 = 4294967296.0;

double wrap32(double value) {
    if (!std::isfinite(value))
        return 0.0;
    // fmod keeps the sign of the dividend, so a negative result is shifted up: -1 stays -1 here,
    // becomes 4294967295, and toInt32 casts that back to -1.
    double m = std::fmod(std::trunc(value), kTwo32);
    if (m < 0)
        m += kTwo32;
    return m;
}

// White space as the language's number reader skips it: ASCII spaces, tabs, line ends, and the
// UTF-8 encodings of U+00A0 (no-break space) and U+FEFF (byte order mark).
std::string_view trim(std::string_view s) {
    auto skipFront = [](std::string_view& t) {
        if (t.empty())
            return false;
        unsigned char c = t.front();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            t.remove_prefix(1);
            return true;
        }
        if (t.starts_with("\xC2\xA0")) {
            t.remove_prefix(2);
            return true;
        }
        if (t.starts_with("\xEF\xBB\xBF")) {
            t.remove_prefix(3);
            return true;
        }
        return false;
    };
    auto skipBack = [](std::string_view& t) {
        if (t.empty())
            return false;
        unsigned char c = t.back();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            t.remove_suffix(1);
            return true;
        }
        if (t.ends_with("\xC2\xA0")) {
            t.remove_suffix(2);
            return true;
        }
        if (t.ends_with("\xEF\xBB\xBF")) {
            t.remove_suffix(3);
            return true;
        }
        return false;
    };
    while (skipFront(s)) {
    }
    while (skipBack(s)) {
    }
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the decimal literal grammar: digits [. digits] [e [+-] digits], with at least one digit
// before or after the point.
bool isDecimalLiteral(std::string_view s) {
    std::size_t i = 0;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++fracDigits;
    }
    // An empty string or a lone "." has no digits and is rejected, while "5." and ".5" both pass.
    if (intDigits + fracDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as trailing letters, a second point or a sign in the middle, makes
    // the string invalid.
    return i == s.size();
}

double parseHex(std::string_view digits) {
    if (digits.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::numeric_limits<double>::quiet_NaN();
        }
        // The value is accumulated in a double, so digits beyond 53 bits of precision are rounded
        // rather than overflowing an integer.
        value = value * 16.0 + d;
    }
    return value;
}

}  // namespace

std::int32_t toInt32(double value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrap32(value)));
}

std::uint32_t toUint32(double value) {
    return static_cast<std::uint32_t>(wrap32(value));
}

double stringToNumber(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::string_view s = trim(text);
    if (s.empty())
        return 0.0;
    // The hex test comes before the sign is read, so "-0x10" falls through to the decimal grammar
    // and gives NaN. "0x" alone is too short for hex and also gives NaN.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return parseHex(s.substr(2));

    double sign = 1.0;
    if (s[0] == '+' || s[0] == '-') {
        if (s[0] == '-')
            sign = -1.0;
        s.remove_prefix(1);
    }
    // Only this exact spelling is accepted after an optional sign; "inf" or "infinity" fail the
    // grammar below and give NaN.
    if (s == "Infinity")
        return sign * std::numeric_limits<double>::infinity();
    if (!isDecimalLiteral(s))
        return nan;

    double value = 0.0;
    // The grammar has already been checked, so from_chars only converts the digits, without any
    // locale effects.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as Infinity, underflow as zero.
        auto e = s.find_first_of("eE");
        // The exponent's sign decides the direction: "1e400" gives Infinity and "1e-400" gives 0.
        bool negativeExponent = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return nan;
    }
    return sign * value;
}

std::string numberToString(double value) {
    if (std::isnan(value))
        return "NaN";
    if (value == 0.0)
        return "0";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Negative values are formatted as their magnitude with a leading minus, so the layout rules
    // below see only positive numbers.
    if (value < 0)
        return std::string("-").append(numberToString(-value));

    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]xx.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, end);
    auto ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    // For 123.45, to_chars gives "1.2345e+02", and removing the point leaves the digit string
    // "12345".
    if (digits.size() > 1)
        digits.erase(1, 1);  // drop the decimal point
    int exponent = std::atoi(sci.c_str() + ePos + 1);

    const int k = static_cast<int>(digits.size());
    // For 123.45, the exponent 2 gives n = 3 and k = 5, so the second rule below prints "123" +
    // "." + "45".
    const int n = exponent + 1;  // value = 0.digits * 10^n
    std::string out;
    // Whole numbers of up to 21 digits are padded with zeros: 1e20 has digits "1" and n = 21,
    // giving a 1 followed by 20 zeros.
    if (k <= n && n <= 21)
        return out.append(digits).append(n - k, '0');
    if (0 < n && n <= 21)
        return out.append(digits, 0, n).append(".").append(digits, n);
    // Small fractions get a leading "0.": 0.000001 has n = -5, so five zeros follow the point
    // before the "1". 1e-7 has n = -6 and falls through to exponent form.
    if (-6 < n && n <= 0)
        return out.append("0.").append(-n, '0').append(digits);
    // Exponent form prints one digit, an optional fraction, then a signed exponent: 1e21 has n =
    // 22 and prints "1e+21", and 1.5e-7 prints "1.5e-7".
    out.append(digits, 0, 1);
    if (k > 1)
        out.append(".").append(digits, 1);
    return out.append(n - 1 < 0 ? "e-" : "e+").append(std::to_string(std::abs(n - 1)));
}

}  // namespace rt
