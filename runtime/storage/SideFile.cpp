/*
 * Picks names for copies kept beside a record, and the UTC stamp used to label them.
 */
#include "runtime/storage/SideFile.h"

#include <ctime>

namespace rt {

std::filesystem::path freeSideName(const std::filesystem::path& record, const std::string& label) {
    std::error_code ec;
    std::filesystem::path side = record;
    side += "." + label;
    // A status error counts as no file and ends the search. "x.json.corrupt-T" is followed by
    // "-1", then "-2".
    for (int n = 1; std::filesystem::exists(side, ec); ++n) {
        side = record;
        side += "." + label + "-" + std::to_string(n);
    }
    return side;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace rt
