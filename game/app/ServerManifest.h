#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/xml/XML.h"

// What the version script's reply asks of the game: the fields of its manifest element. Reading
// is a pure function of the reply body, so that anything a server sends is judged in one place.
struct ServerManifest {
    rt::XML xml;  // the manifest element itself

    // Element texts; an absent element reads as "".
    std::string type;
    std::string title;
    std::string message;
    std::string url;
    std::string ok;
    std::string cancel;
    std::string action;
    std::string serverPara;
    std::int32_t moregames = 0;  // empty or no number gives 0
    bool hideAd = false;         // the text is exactly "Yes"
    std::int32_t hideAdSec = 0;
    // resetLinkServerCnt holds a whole number greater than 0.
    bool resetLinkServerCnt = false;
    // Text of updateUrlSchemes when the element exists.
    std::optional<std::string> updateUrlSchemes;

    // Reads the part of a reply from the first "<manifest>" up to the first "</manifest>" after
    // it; text around it is ignored. Nothing is read (nullopt) from a body that is not UTF-8 text
    // (invalid sequences or NUL bytes, also as character references such as "&#0;" or
    // "&#xD800;"), that has no complete manifest, or whose manifest does not parse as XML.
    static std::optional<ServerManifest> read(std::string_view body);

    // The body cut down to the manifest text that is parsed, "</manifest>" included; nullopt
    // when the body or its manifest's character references are not text, or it has no complete
    // manifest.
    static std::optional<std::string> cut(std::string_view body);
};
