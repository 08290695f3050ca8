#include "tools/maker-server/Scenario.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>

namespace maker {

namespace {

constexpr std::array<const char*, 13> MANIFEST_ELEMENTS = {"type",
                                                           "title",
                                                           "message",
                                                           "url",
                                                           "ok",
                                                           "cancel",
                                                           "action",
                                                           "serverPara",
                                                           "moregames",
                                                           "hideAd",
                                                           "hideAdSec",
                                                           "resetLinkServerCnt",
                                                           "updateUrlSchemes"};

constexpr const char* VERSION_SCRIPT = "getVersionsV5.php";

bool isManifestElement(const std::string& key) {
    for (const char* name : MANIFEST_ELEMENTS) {
        if (key == name)
            return true;
    }
    return false;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A reply being read: its manifest elements are joined when the reply ends.
struct Draft {
    std::string script;
    Reply reply;
    std::string elements;
    bool hasElements = false;
    bool hasRaw = false;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

Scenario Scenario::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ScenarioError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), file.parent_path());
}

Scenario Scenario::parse(const std::string& text, const std::string& fileName,
                         const std::filesystem::path& baseDir) {
    Scenario scenario;
    std::optional<Draft> draft;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        throw ScenarioError(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    auto finish = [&]() {
        if (!draft)
            return;
        if (draft->hasElements)
            draft->reply.body = "<manifest>" + draft->elements + "</manifest>";
        scenario.scripts_[draft->script].push_back(draft->reply);
        draft.reset();
    };

    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++lineNo;
        const std::string t = trim(line);
        if (t.empty() || t.front() == '#')
            continue;
        if (t.front() == '[') {
            if (t.back() != ']')
                fail("a section header ends with ']'");
            std::istringstream words(t.substr(1, t.size() - 2));
            std::string word, script, more;
            words >> word >> script >> more;
            if (word != "reply" || !more.empty())
                fail("expected [reply] or [reply SCRIPT], got " + t);
            finish();
            draft = Draft{script.empty() ? VERSION_SCRIPT : script, {}, {}, false, false};
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos)
            fail("expected KEY = VALUE, got '" + t + "'");
        if (!draft)
            fail("a [reply] header must come before its settings");
        const std::string key = trim(t.substr(0, eq));
        const std::string value = trim(t.substr(eq + 1));
        if (key == "status" || key == "delay") {
            long number = 0;
            std::size_t used = 0;
            try {
                number = std::stol(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != value.size() || number < 0)
                fail(key + " must be a whole number, got '" + value + "'");
            if (key == "status") {
                if (number < 100 || number > 599)
                    fail("status must be from 100 to 599, got " + value);
                draft->reply.status = static_cast<int>(number);
            } else {
                draft->reply.delayMs = number;
            }
        } else if (key == "raw" || key == "raw-file") {
            if (draft->hasElements || draft->hasRaw)
                fail("a reply has one body: manifest elements or one raw body");
            draft->hasRaw = true;
            if (key == "raw") {
                std::string body;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (value[i] == '\\' && i + 1 < value.size()) {
                        const char n = value[++i];
                        body += n == 'n' ? '\n' : n == 't' ? '\t' : n;
                    } else {
                        body += value[i];
                    }
                }
                draft->reply.body = body;
            } else {
                const std::filesystem::path path = baseDir / value;
                std::ifstream in(path, std::ios::binary);
                if (!in)
                    fail("raw-file '" + path.string() + "' cannot be read");
                std::stringstream body;
                body << in.rdbuf();
                draft->reply.body = body.str();
            }
        } else if (isManifestElement(key)) {
            if (draft->hasRaw)
                fail("a reply has one body: manifest elements or one raw body");
            draft->hasElements = true;
            draft->elements += "<" + key + ">" + escapeXml(value) + "</" + key + ">";
        } else {
            fail("unknown key '" + key + "'");
        }
    }
    finish();
    return scenario;
}

const Reply* Scenario::reply(const std::string& script, std::size_t n) const {
    const auto it = scripts_.find(script);
    if (it == scripts_.end() || it->second.empty())
        return nullptr;
    return &it->second[std::min(n, it->second.size() - 1)];
}

std::vector<std::pair<std::string, std::string>> decodeQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            const auto eq = part.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(percentDecode(part), "");
            else
                pairs.emplace_back(percentDecode(part.substr(0, eq)),
                                   percentDecode(part.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

}  // namespace maker
