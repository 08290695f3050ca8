#include "game/app/ServerManifest.h"

#include <algorithm>

#include "runtime/value/Conversions.h"

namespace {

constexpr std::string_view OPEN = "<manifest>";
constexpr std::string_view CLOSE = "</manifest>";

// Well-formed UTF-8 without NUL bytes: what the game accepts as the reply's text.
bool isText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not text.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Whether every character reference ("&#65;", "&#x41;") stands for a character of text: the
// parser turns them into bytes after the check above, and a NUL, a surrogate or a number past
// U+10FFFF would come out as text that is none. Digits are read to the end, however many, so a
// number cannot wrap round to a harmless one.
bool referencesAreText(std::string_view s) {
    for (std::size_t at = s.find("&#"); at != std::string_view::npos; at = s.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < s.size() && s[i] == 'x';
        i += hex;
        std::uint64_t cp = 0;
        std::size_t digits = 0;
        for (; i < s.size(); ++i, ++digits) {
            const char c = s[i];
            int value = -1;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            if (value < 0)
                break;
            cp = std::min<std::uint64_t>(cp * (hex ? 16 : 10) + value, 0x110000);
        }
        if (digits == 0 || i >= s.size() || s[i] != ';')
            continue;  // no reference: the parser leaves it as it is
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

std::int32_t toInt(const std::string& text) {
    return rt::toInt32(rt::stringToNumber(text));
}

}  // namespace

std::optional<std::string> ServerManifest::cut(std::string_view body) {
    if (!isText(body))
        return std::nullopt;
    const std::size_t start = body.find(OPEN);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = body.find(CLOSE, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string text(body.substr(start, end - start));
    text += CLOSE;
    if (!referencesAreText(text))
        return std::nullopt;
    return text;
}

std::optional<ServerManifest> ServerManifest::read(std::string_view body) {
    const std::optional<std::string> text = cut(body);
    if (!text)
        return std::nullopt;
    ServerManifest m;
    try {
        m.xml = rt::XML::parse(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const rt::XML& x = m.xml;
    m.type = x.childText("type");
    m.title = x.childText("title");
    m.message = x.childText("message");
    m.url = x.childText("url");
    m.ok = x.childText("ok");
    m.cancel = x.childText("cancel");
    m.action = x.childText("action");
    m.serverPara = x.childText("serverPara");
    m.moregames = toInt(x.childText("moregames"));
    m.hideAd = x.childText("hideAd") == "Yes";
    m.hideAdSec = toInt(x.childText("hideAdSec"));
    if (x.hasChild("resetLinkServerCnt"))
        m.resetLinkServerCnt = toInt(x.childText("resetLinkServerCnt")) > 0;
    if (x.hasChild("updateUrlSchemes"))
        m.updateUrlSchemes = x.childText("updateUrlSchemes");
    return m;
}
