/*
 * Makes one printable line out of arbitrary bytes. printableLine first cuts the input at maxBytes,
 * then walks it byte by byte. It keeps tabs and printable ASCII, turns CR and LF into spaces, and
 * copies whole UTF-8 sequences that printableSequence accepts. Every other byte goes through
 * appendEscaped as \xNN. A cut that splits a multi-byte sequence leaves its bytes escaped.
 */
#include "runtime/core/PrintableText.h"

#include <cstdio>

namespace rt {

namespace {

// The length of the well-formed UTF-8 sequence at `at` that is printable, or 0. C1 control
// characters (U+0080 to U+009F) count as not printable: some terminals obey them.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    // Leads 0x80 to 0xC1 are continuation bytes or would start an overlong two-byte form, so they
    // fall to the else branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence running past the end is refused, e.g. a three-byte lead in the second-to-last
    // position.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Two-byte overlongs were already refused by the 0xC2 lead limit; E0 80 80 decodes to 0 with
    // length 3 and is refused here.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Lead F4 can reach 0x13FFFF; F4 90 80 80 gives 0x110000 and is refused by the upper bound.
    if (overlong || surrogate || code > 0x10FFFF || (code >= 0x80 && code <= 0x9F))
        return 0;
    return length;
}

void appendEscaped(std::string& out, unsigned char byte) {
    // Four characters (backslash, x, two hex digits) plus the terminator.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

}  // namespace

std::string printableLine(std::string_view line, std::size_t maxBytes) {
    const std::size_t whole = line.size();
    if (line.size() > maxBytes)
        line = line.substr(0, maxBytes);
    std::string out;
    out.reserve(line.size() + 32);
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\n' || c == '\r') {
            // One call is one line, whatever the text holds.
            out += ' ';
            ++i;
        } else if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? printableSequence(line, i) : 0; n > 0) {
            out.append(line.substr(i, n));
            i += n;
        } else {
            appendEscaped(out, c);
            ++i;
        }
    }
    // `whole` is the size before the cut, so a 5000-byte input with maxBytes 200 ends in "...
    // (5000 bytes in all)".
    if (whole > line.size())
        out += "... (" + std::to_string(whole) + " bytes in all)";
    return out;
}

}  // namespace rt
