/*
 * Checks each quoted #include of every .h and .cpp file under a root against two sets of rules.
 * The first is the layer rules, where a file obeys the rule of the longest layer folder its path
 * starts with. The second is the order of the game's own folders, where a folder may include only
 * itself and folders ranked before it. layerBreak and orderBreak each return a reason, or "" when
 * the include is allowed, and checkIncludes turns reasons into Violations unless the file is
 * tolerated. Tolerated files that excuse nothing are reported at the end.
 */
#include "tests/layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layers {

namespace fs = std::filesystem;

// The order of entries does not decide which rule applies, because ruleFor picks the longest
// matching folder; runtime/core/Clock.h takes the "runtime/core/" rule over "runtime/". A header
// named exactly in may passes even inside a mayNot folder, as runtime/backend/ScreenOverlay.h does
// for runtime/ and device/.
const std::vector<LayerRule>& layerRules() {
    static const std::vector<LayerRule> rules = {
        {"runtime/core/",
         {"runtime/core/"},
         {},
         "runtime/core is the runtime's ground floor: it includes only runtime/core"},
        {"runtime/backend/",
         {"runtime/"},
         {},
         "a backend knows the runtime and no game, extension or device class"},
        {"runtime/",
         {"runtime/", "runtime/backend/ScreenOverlay.h"},
         {"runtime/backend/"},
         "the runtime knows no game, extension or device class, and backends are chosen by the "
         "executable"},
        {"game/",
         {"game/", "runtime/", "extension/facade/", "extension/signals/"},
         {"runtime/backend/"},
         "the game knows the runtime and the extension's facade and signals, no backend or device"},
        {"extension/native/",
         {"extension/native/", "device/", "runtime/extension/NativeExtension.h"},
         {},
         "the extension's native side knows the device platform and the runtime's "
         "native-extension interface, nothing of the game"},
        {"extension/",
         {"extension/", "runtime/"},
         {"runtime/backend/"},
         "the extension knows the runtime and never the game, a backend or the device platform"},
        {"device/",
         {"device/", "runtime/", "runtime/backend/ScreenOverlay.h"},
         {"runtime/backend/"},
         "the device platform knows the runtime, not the game, the extension or a backend"},
    };
    return rules;
}

// Ranked by position, level is 0 and app is 5; a game folder may include folders of equal or lower
// rank.
const std::vector<std::string>& gameFolderOrder() {
    static const std::vector<std::string> order = {"level", "symbols", "sound",
                                                   "ride",  "objects", "app"};
    return order;
}

// With a header, the full "may not include" form is printed. Without one, the form is "file:line:
// why", or "file: why" when the line is 0, as for stale exceptions.
std::string Violation::text() const {
    if (header.empty())
        return file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + why;
    return file + ":" + std::to_string(line) + ": " + file + " may not include " + header + " (" +
           why + ")";
}

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A folder entry (ending in '/') covers everything under it; any other entry one header.
bool covers(const std::vector<std::string>& entries, const std::string& header) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        // Folder entries are prefix tests and other entries exact ones, so "runtime/" covers
        // runtime/x/y.h, while "game/app/Screen.h" covers only itself.
        return entry.ends_with('/') ? startsWith(header, entry) : header == entry;
    });
}

const LayerRule* ruleFor(const std::string& file) {
    const LayerRule* best = nullptr;
    for (const LayerRule& rule : layerRules()) {
        // Only a strictly longer folder replaces the current best. A file under no layer folder
        // gets null and may include anything that exists.
        if (startsWith(file, rule.folder) && (!best || rule.folder.size() > best->folder.size()))
            best = &rule;
    }
    return best;
}

// The folder right under game/ ("ride" for game/ride/biker.h), or "" for a path outside it.
std::string gameFolder(const std::string& path) {
    if (!startsWith(path, "game/"))
        return "";
    // The search starts at index 5, just past "game/". For game/ride/biker.h the slash is at 9,
    // giving substr(5, 4) = "ride". A file directly in game/ yields "game", which has no rank in
    // the order.
    const auto slash = path.find('/', 5);
    return slash == std::string::npos ? "game" : path.substr(5, slash - 5);
}

std::string orderInWords() {
    std::string words;
    for (const std::string& folder : gameFolderOrder())
        words += (words.empty() ? "" : ", ") + folder;
    return words;
}

// Why the game folder of `file` may not include `header`, or "" when the order allows it.
std::string orderBreak(const std::string& file, const std::string& header) {
    const std::string from = gameFolder(file);
    const std::string to = gameFolder(header);
    if (from.empty() || to.empty() || from == to)
        return "";
    const auto& order = gameFolderOrder();
    const auto rank = [&](const std::string& folder) {
        // A folder missing from the order ranks std::ssize(order), one past the end, which the
        // checks below turn into a "has no place" reason.
        return std::find(order.begin(), order.end(), folder) - order.begin();
    };
    const auto fromRank = rank(from);
    const auto toRank = rank(to);
    const std::string inOrder = " in the game's folder order (" + orderInWords() + ")";
    // The includer is checked first, so when both folders are unknown only the includer's folder
    // is named; game/junk/Stray.cpp including game/level/Data.h gives "game/junk has no place
    // ...".
    if (fromRank == std::ssize(order))
        return "game/" + from + " has no place" + inOrder;
    if (toRank == std::ssize(order))
        return "game/" + to + " has no place" + inOrder;
    // For example, ride (rank 3) including app (rank 5) breaks the order, while app including ride
    // passes.
    if (toRank > fromRank)
        return "game/" + to + " comes above game/" + from + inOrder;
    return "";
}

std::string layerBreak(const std::string& file, const std::string& header) {
    const LayerRule* rule = ruleFor(file);
    // Passes when may covers the header and mayNot does not; otherwise the exact-name check below
    // can still let it through.
    if (!rule || (covers(rule->may, header) && !covers(rule->mayNot, header)))
        return "";
    // A header named on its own is allowed even inside a folder the rule keeps out.
    if (std::find(rule->may.begin(), rule->may.end(), header) != rule->may.end())
        return "";
    return rule->why;
}

}  // namespace

static bool isSource(const fs::path& path) {
    const auto ext = path.extension();
    return ext == ".h" || ext == ".cpp";
}

std::vector<std::string> sourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& path = it->path();
        if (it->is_directory()) {
            // A folder holding CMakeCache.txt is taken as a build tree and, like a folder whose
            // name starts with '.', is not descended into.
            if (path.filename().string().starts_with('.') || fs::exists(path / "CMakeCache.txt"))
                it.disable_recursion_pending();
        } else if (it->is_regular_file() && isSource(path)) {
            // Stored relative to root with forward slashes, the same form in which rules,
            // exceptions and tolerated entries are written.
            files.push_back(path.lexically_relative(root).generic_string());
        }
    }
    // Directory iteration order is unspecified; sorting keeps the file order, and so the order of
    // reports, stable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Violation> checkIncludes(const fs::path& root, const std::set<std::string>& tolerated,
                                     const std::vector<fs::path>& generatedRoots) {
    // Includes are resolved only against root and the generated roots, never relative to the
    // including file.
    const auto exists = [&](const std::string& header) {
        return fs::is_regular_file(root / header) ||
               std::any_of(generatedRoots.begin(), generatedRoots.end(),
                           [&](const fs::path& r) { return fs::is_regular_file(r / header); });
    };
    // Only double-quoted includes match, so angle-bracket includes are never checked. The regex is
    // static, so it is compiled once.
    static const std::regex quotedInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> violations;
    std::set<std::string> toleratedSeen;
    for (const std::string& file : sourceFiles(root)) {
        std::ifstream in(root / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, quotedInclude))
                continue;
            const std::string header = match[1];
            if (!exists(header)) {
                violations.push_back({file, line, header, "no such file under the source root"});
                // A missing header gets no layer or order check, so it is reported once.
                continue;
            }
            // Both checks run, so one include can yield two violations, one for each rule it
            // breaks.
            for (const std::string& why : {layerBreak(file, header), orderBreak(file, header)}) {
                if (why.empty())
                    continue;
                // Tolerance suppresses layer and order breaks only; a missing header in a
                // tolerated file is still reported.
                if (tolerated.contains(file))
                    toleratedSeen.insert(file);
                else
                    violations.push_back({file, line, header, why});
            }
        }
    }
    for (const std::string& file : tolerated) {
        if (!toleratedSeen.contains(file))
            violations.push_back(
                {file, 0, "", "listed as an exception but breaks no rule; drop it"});
    }
    return violations;
}

}  // namespace layers
