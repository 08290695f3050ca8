/*
 * Turns scenario text into per-script reply lists and per-host rules, and supplies the helpers the
 * server uses to serve files and decode queries. load reads a size-capped regular file and hands
 * its text to parse, which walks the lines holding one Draft for the section being read. Each new
 * section header, and the end of the text, calls finish, which appends a reply draft to its
 * script's list and drops a host draft, whose settings were already written straight into hosts_.
 * Paths named by raw-file, image-folder and fill go through fileInside, which follows links and
 * refuses anything that ends up outside the scenario's folder. reply() repeats the last reply once
 * a script's list is used up, and readServedFile puts request-chosen names through a name filter
 * and the same folder check.
 */
#include "tools/maker-server/Scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace maker {

namespace {

// The keys accepted as manifest elements, compared exactly and case-sensitively; the order here
// does not matter, since elements are emitted in the order they are written.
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

// The script served by a bare [reply] header.
constexpr const char* VERSION_SCRIPT = "getVersionsV5.php";
// Longer waits are mistakes (and beyond a few hundred million years, beyond what chrono holds).
constexpr long MAX_DELAY_MS = 10L * 60 * 1000;

bool isManifestElement(const std::string& key) {
    for (const char* name : MANIFEST_ELEMENTS) {
        if (key == name)
            return true;
    }
    return false;
}

// Only spaces, tabs and carriage returns are stripped, so files with CRLF line endings parse the
// same; " a b\r" gives "a b", and an all-blank string gives "".
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Only &, < and > are replaced, which is enough for text between tags; quotes pass through
// unchanged.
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

// A reply being read: its manifest elements are joined when the reply ends. A host section has
// no script and fills `host` instead.
struct Draft {
    // 0 for a reply section, 1 to MAX_HOSTS for a host section.
    int hostNumber = 0;
    std::string script;
    Reply reply;
    // The element XML gathered so far, in file order; finish wraps it in <manifest>.
    std::string elements;
    bool hasElements = false;
    // Set by raw, raw-file, image-folder, fill and no-fill alike, so any two body kinds in one
    // reply are refused.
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

// '+' becomes a space, and %XX is decoded only when two hex digits follow; otherwise '%' is kept,
// so "a%20b+c" gives "a b c" while "%zz" stays "%zz".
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

// Reads a file of at most Scenario::MAX_FILE_BYTES that is a regular file (not a FIFO or a
// device, which could block or never end); an empty string names the problem otherwise.
std::string readSmallFile(const std::filesystem::path& path, std::string& problem) {
    // The error_code overloads keep a missing or unreachable path from throwing; it becomes a
    // problem string instead.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        problem = "cannot be read";
        return {};
    }
    // FIFOs, devices and folders are refused here, before any read could block.
    if (!std::filesystem::is_regular_file(status)) {
        problem = "is not a regular file";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return {};
    }
    // Read one byte past the cap, so a file that grew after the check is still caught.
    std::string text(Scenario::MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is the number of bytes actually read; a short file only sets eof and fail, so only
    // bad() below counts as a read error.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        problem = "cannot be read";
        return {};
    }
    // With the 16 MiB cap, a file of 16 MiB plus one byte fills the buffer and is reported as "is
    // larger than 16 MB".
    if (text.size() > Scenario::MAX_FILE_BYTES) {
        problem =
            "is larger than " + std::to_string(Scenario::MAX_FILE_BYTES / (1024 * 1024)) + " MB";
        return {};
    }
    return text;
}

// The file a raw-file line names, if it lies inside the scenario's folder once every link on
// the way is followed; an empty path names the problem otherwise.
std::filesystem::path fileInside(const std::filesystem::path& baseDir, const std::string& name,
                                 std::string& problem) {
    std::error_code ec;
    // An empty baseDir, as parent_path gives for a bare file name, stands for the current folder.
    const std::filesystem::path folder =
        std::filesystem::canonical(baseDir.empty() ? "." : baseDir, ec);
    if (ec) {
        problem = "cannot be read: the scenario's folder cannot be found";
        return {};
    }
    // canonical follows every link and fails on a missing file. An absolute name replaces the
    // folder in operator/, so it is resolved as given and caught by the check below.
    const std::filesystem::path file = std::filesystem::canonical(folder / name, ec);
    if (ec) {
        problem = "cannot be read";
        return {};
    }
    const std::filesystem::path inside = file.lexically_relative(folder);
    // An empty result means there is no relative path between the two, "." means the folder
    // itself, and a leading ".." means outside: folder /s with file /etc/x gives "../etc/x".
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        problem = "is outside the scenario's folder " + folder.string();
        return {};
    }
    return file;
}

}  // namespace

// Paths inside the scenario are resolved against the scenario file's own folder, not the working
// directory.
Scenario Scenario::load(const std::filesystem::path& file) {
    std::string problem;
    const std::string text = readSmallFile(file, problem);
    if (!problem.empty())
        throw ScenarioError(file.string() + ": " + problem);
    return parse(text, file.string(), file.parent_path());
}

// Any error throws ScenarioError through fail, so a scenario is returned only when every line was
// accepted.
Scenario Scenario::parse(const std::string& text, const std::string& fileName,
                         const std::filesystem::path& baseDir) {
    Scenario scenario;
    // Empty until the first section header, so a setting before any header fails.
    std::optional<Draft> draft;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        throw ScenarioError(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    // The folder a key's value names inside the scenario's folder.
    auto folderInside = [&](const std::string& key, const std::string& value) {
        std::string problem;
        const std::filesystem::path folder = fileInside(baseDir, value, problem);
        if (problem.empty() && !std::filesystem::is_directory(folder))
            problem = "is not a folder";
        if (!problem.empty())
            fail(key + " '" + value + "' " + problem);
        return folder;
    };
    // A reply section with no body keys is still stored, with an empty body and status 200 unless
    // it was set.
    auto finish = [&]() {
        if (!draft || draft->hostNumber != 0) {
            draft.reset();
            return;
        }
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
        // '#' starts a comment only at the start of a trimmed line; inside a value it is kept.
        if (t.empty() || t.front() == '#')
            continue;
        if (t.front() == '[') {
            if (t.back() != ']')
                fail("a section header ends with ']'");
            // The brackets are stripped and the rest is split on whitespace: "[reply
            // getSkyCmd.php]" gives word "reply" and script "getSkyCmd.php"; a third word lands in
            // `more` and is refused.
            std::istringstream words(t.substr(1, t.size() - 2));
            std::string word, script, more;
            words >> word >> script >> more;
            if (word == "host" && more.empty()) {
                finish();
                // One digit from '1' to '0' + MAX_HOSTS, so "[host 10]" and "[host]" both fail.
                if (script.size() != 1 || script[0] < '1' || script[0] > '0' + MAX_HOSTS)
                    fail("a host is numbered 1 to " + std::to_string(MAX_HOSTS) + ", got " + t);
                draft = Draft{script[0] - '0', {}, {}, {}, false, false};
                // A repeated [host N] resets that host's rule to the defaults.
                scenario.hosts_[draft->hostNumber] = HostRule{};
                continue;
            }
            if (word != "reply" || !more.empty())
                fail("expected [reply] or [reply SCRIPT], got " + t + " (or [host N] for a host)");
            finish();
            // Repeating [reply X] appends a further reply to X's list rather than replacing it.
            draft = Draft{0, script.empty() ? VERSION_SCRIPT : script, {}, {}, false, false};
            continue;
        }
        // The split is at the first '=', so a value may itself contain '=': "raw = a=b" gives
        // "a=b".
        const auto eq = t.find('=');
        if (eq == std::string::npos)
            fail("expected KEY = VALUE, got '" + t + "'");
        if (!draft)
            fail("a [reply] header must come before its settings");
        const std::string key = trim(t.substr(0, eq));
        const std::string value = trim(t.substr(eq + 1));
        // In a host section only down, delay and status pass; in a reply section down is not
        // matched here and ends as an unknown key.
        if (draft->hostNumber != 0 && key == "down") {
            if (value != "yes" && value != "no")
                fail("down must be yes or no, got '" + value + "'");
            scenario.hosts_[draft->hostNumber].down = value == "yes";
        } else if (draft->hostNumber != 0 && key != "status" && key != "delay") {
            fail("a host has down, delay and status, not '" + key + "'");
        } else if (key == "status" || key == "delay") {
            const bool isStatus = key == "status";
            const long low = isStatus ? 100 : 0;
            const long high = isStatus ? 599 : MAX_DELAY_MS;
            // from_chars alone would accept a leading '-' and stop at trailing text, so
            // digits-only is checked first; an overflowing value makes from_chars report an error.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
                fail(key + " must be a whole number, got '" + value + "'");
            long number = 0;
            const auto [at, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            // Status must be 100 to 599, and delay 0 to 600000 ms.
            if (error != std::errc() || number < low || number > high) {
                fail(key + " must be from " + std::to_string(low) + " to " + std::to_string(high) +
                     (isStatus ? "" : " (ten minutes)") + ", got " + value);
            }
            if (draft->hostNumber != 0 && isStatus)
                scenario.hosts_[draft->hostNumber].status = static_cast<int>(number);
            else if (draft->hostNumber != 0)
                scenario.hosts_[draft->hostNumber].delayMs = number;
            else if (isStatus)
                draft->reply.status = static_cast<int>(number);
            else
                draft->reply.delayMs = number;
        } else if (key == "raw" || key == "raw-file") {
            if (draft->hasElements || draft->hasRaw)
                fail("a reply has one body: manifest elements or one raw body");
            draft->hasRaw = true;
            if (key == "raw") {
                std::string body;
                // A backslash yields the next character as is, except n and t: "a\nb" becomes a
                // newline between a and b, and "\\" one backslash; a trailing lone backslash is
                // kept.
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
                std::string problem;
                // The file is read once, at load time, so later edits to it do not change the
                // reply.
                const std::filesystem::path path = fileInside(baseDir, value, problem);
                if (problem.empty())
                    draft->reply.body = readSmallFile(path, problem);
                if (!problem.empty())
                    fail("raw-file '" + value + "' " + problem);
            }
        } else if (key == "image-folder") {
            if (draft->hasElements || draft->hasRaw)
                fail("a reply has one body: manifest elements, one raw body or an image folder");
            draft->hasRaw = true;
            // Only the folder is checked now; the file is chosen per request from its "fileName"
            // value.
            draft->reply.imageFolder = folderInside(key, value);
        } else if (key == "fill") {
            if (draft->hasElements || draft->hasRaw)
                fail("a reply has one body: manifest elements, one raw body, a fill or a no-fill");
            draft->hasRaw = true;
            draft->reply.imageFolder = folderInside(key, value);
            // The server then looks up the request's "size" value plus ".png", e.g. size=320x50
            // gives 320x50.png.
            draft->reply.fileKey = "size";
            draft->reply.fileSuffix = ".png";
        } else if (key == "no-fill") {
            if (draft->hasElements || draft->hasRaw)
                fail("a reply has one body: manifest elements, one raw body, a fill or a no-fill");
            draft->hasRaw = true;
            // The code runs up to the first space and the reason is the rest: "1 No ads" gives
            // {"error":1,"reason":"No ads"}; with no space the reason is empty.
            const auto space = value.find(' ');
            const std::string code = value.substr(0, space);
            long number = 0;
            const auto [at, error] =
                std::from_chars(code.data(), code.data() + code.size(), number);
            // The `at` check refuses trailing text such as "12x"; a leading '-' is accepted.
            if (code.empty() || error != std::errc() || at != code.data() + code.size())
                fail("no-fill is an error code and a reason, got '" + value + "'");
            nlohmann::json body;
            body["error"] = number;
            body["reason"] = space == std::string::npos ? "" : trim(value.substr(space + 1));
            // nlohmann::json's dump throws type_error for strings that are not valid UTF-8.
            try {
                draft->reply.body = body.dump();
            } catch (const nlohmann::json::type_error&) {
                fail("no-fill's reason is not UTF-8");
            }
        } else if (isManifestElement(key)) {
            if (draft->hasRaw)
                fail("a reply has one body: manifest elements or one raw body");
            draft->hasElements = true;
            // The same element may be written more than once; each occurrence is appended.
            draft->elements += "<" + key + ">" + escapeXml(value) + "</" + key + ">";
        } else {
            fail("unknown key '" + key + "'");
        }
    }
    // Stores the last section, which no following header would otherwise close.
    finish();
    return scenario;
}

const Reply* Scenario::reply(const std::string& script, std::size_t n) const {
    const auto it = scripts_.find(script);
    if (it == scripts_.end() || it->second.empty())
        return nullptr;
    // n is clamped to the last reply: with three replies, n = 5 serves index 2.
    return &it->second[std::min(n, it->second.size() - 1)];
}

HostRule Scenario::host(int n) const {
    const auto it = hosts_.find(n);
    // A host without a rule gets the defaults: up, no delay, status 0.
    return it == hosts_.end() ? HostRule{} : it->second;
}

std::optional<std::string> readServedFile(const std::filesystem::path& folder,
                                          const std::string& fileName) {
    // The name is filtered before touching the disk; the three-character string includes the NUL,
    // and the leading-dot rule refuses "." and hidden files.
    if (fileName.empty() || fileName.front() == '.' ||
        fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        fileName.find("..") != std::string::npos) {
        return std::nullopt;
    }
    std::string problem;
    // Even a plain name may be a link leading out of the folder, so the same containment check
    // runs.
    const std::filesystem::path file = fileInside(folder, fileName, problem);
    if (!problem.empty())
        return std::nullopt;
    std::string bytes = readSmallFile(file, problem);
    if (!problem.empty())
        return std::nullopt;
    return bytes;
}

std::vector<std::pair<std::string, std::string>> decodeQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // Using <= lets a final part with no '&' after it be read; empty parts are skipped, so
    // "a=1&&b" gives (a,"1") and (b,"").
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            // Splitting happens before decoding, so %26 or %3D inside a value cannot split it, and
            // "k=a=b" gives (k,"a=b").
            const auto eq = part.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(percentDecode(part), "");
            else
                pairs.emplace_back(percentDecode(part.substr(0, eq)),
                                   percentDecode(part.substr(eq + 1)));
        }
        // After the last part this passes the string's size and ends the loop.
        start = end + 1;
    }
    return pairs;
}

}  // namespace maker
