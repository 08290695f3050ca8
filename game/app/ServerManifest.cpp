#include "game/app/ServerManifest.h"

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
