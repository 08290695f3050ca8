#pragma once

#include <filesystem>
#include <string>

namespace rt {

// Names for copies of a record kept beside it (a damaged file moved aside, a copy kept before
// an overwrite).

// "<record>.<label>", or "<record>.<label>-N" with the first N that no file has yet.
std::filesystem::path freeSideName(const std::filesystem::path& record, const std::string& label);

// The current time in UTC as "20261214T110400Z", for labels of kept files. The machine's time,
// not the run's date: it only names a file set aside, and nothing the run does depends on it.
std::string utcStamp();

}  // namespace rt
