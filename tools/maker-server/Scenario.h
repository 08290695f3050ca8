#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace maker {

// One answer of the server: an HTTP status, an optional delay before it, and a body, or else
// the file the request names in its "fileName" value, from a folder.
struct Reply {
    int status = 200;
    long delayMs = 0;
    std::string body;
    std::filesystem::path imageFolder;  // when set, the body is a file from here
    // The request value that names the file, and what is added to it ("size" + ".png" for a
    // banner picture).
    std::string fileKey = "fileName";
    std::string fileSuffix;
};

// How one of the loopback hosts behaves whatever it is asked.
struct HostRule {
    bool down = false;  // nothing listens on its address: connections are refused
    long delayMs = 0;   // waits this long before answering
    int status = 0;     // when set, answers this status with an empty body
};

// The number of loopback hosts the server can stand for: 127.0.0.1 to 127.0.0.8.
constexpr int MAX_HOSTS = 8;

// What the server answers, per script name ("getVersionsV5.php", the extension's four, and the
// banner routes of the two ad networks, "admob-banner" and "inmobi-banner"):
// a list of replies served in order, the last one repeated.
//
// Scenario file, line by line ('#' starts a comment line, blank lines are skipped):
//   [reply]               a new reply for getVersionsV5.php
//   [reply SCRIPT]        a new reply for another script, e.g. [reply getSkyCmd.php]
//   status = 503          the HTTP status (default 200)
//   delay = 2000          milliseconds to wait before answering, at most ten minutes (default 0)
//   raw = TEXT            the body as written; \n, \t and \\ are escapes
//   raw-file = PATH       the body read from a file inside the scenario file's folder (PATH is
//                         relative to it; links that lead out of it are refused), MAX_FILE_BYTES
//                         at most
//   ELEMENT = TEXT        a manifest element: type, title, message, url, ok, cancel, action,
//                         serverPara, moregames, hideAd, hideAdSec, resetLinkServerCnt,
//                         updateUrlSchemes; the reply body is then <manifest>...</manifest>
//                         with the elements in the order written (text escaped for XML)
//   image-folder = DIR    the body is the file the request's "fileName" names in DIR (inside
//                         the scenario file's folder); a name with a path separator, "..", a
//                         NUL or a leading dot, or a file that is not there, is answered 404
//   fill = DIR            an ad network's banner: the picture DIR/SIZE.png for the request's
//                         "size" value (320x50, 728x90), DIR inside the scenario file's folder;
//                         a size without a picture is answered 404
//   no-fill = CODE REASON an ad network has no banner: {"error": CODE, "reason": "REASON"}
//   [host N]              how host N (1 to 8, address 127.0.0.N) behaves for every script:
//     down = yes          nothing listens there
//     delay = MS          waits before answering
//     status = CODE       answers CODE with an empty body
// A reply has either manifest elements or a raw body (or an image folder), not both.
class Scenario {
  public:
    // The largest scenario file and the largest body read from a file.
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

    // Errors name the file and line: "dialog.scenario:7: unknown key 'titel'".
    static Scenario load(const std::filesystem::path& file);
    static Scenario parse(const std::string& text, const std::string& fileName,
                          const std::filesystem::path& baseDir);

    // The reply for the n-th request (0-based) of a script; nullptr when the script has none.
    const Reply* reply(const std::string& script, std::size_t n) const;
    const std::map<std::string, std::vector<Reply>>& scripts() const { return scripts_; }
    // The rule of host n (1-based); a host without one answers normally.
    HostRule host(int n) const;

  private:
    std::map<std::string, std::vector<Reply>> scripts_;
    std::map<int, HostRule> hosts_;
};

struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a query string ("a=1&b=x%20y") into decoded key/value pairs in their order; '+' is a
// space, as form encoding has it.
std::vector<std::pair<std::string, std::string>> decodeQuery(const std::string& query);

// The bytes of `fileName` in `folder` when it is a plain name of a regular file there, at most
// Scenario::MAX_FILE_BYTES; nothing for a name with a path separator, "..", a NUL or a leading
// dot, for a link that leads out of the folder, or for a missing file.
std::optional<std::string> readServedFile(const std::filesystem::path& folder,
                                          const std::string& fileName);

}  // namespace maker
