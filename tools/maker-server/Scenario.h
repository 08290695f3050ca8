#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace maker {

// One answer of the server: an HTTP status, an optional delay before it, and a body.
struct Reply {
    int status = 200;
    long delayMs = 0;
    std::string body;
};

// What the server answers, per script name ("getVersionsV5.php", later the extension's four):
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
// A reply has either manifest elements or a raw body, not both.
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

  private:
    std::map<std::string, std::vector<Reply>> scripts_;
};

struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a query string ("a=1&b=x%20y") into decoded key/value pairs in their order; '+' is a
// space, as form encoding has it.
std::vector<std::pair<std::string, std::string>> decodeQuery(const std::string& query);

}  // namespace maker
