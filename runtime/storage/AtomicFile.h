#pragma once

#include <filesystem>
#include <string>

namespace rt {

// Replaces the file `target` by `text` atomically: a temporary file in the same folder (made if
// missing) is written and synced, then renamed over the target, and the folder is synced. A
// crash at any moment leaves either the old file or the new one. Throws std::runtime_error
// with the reason (one line) on failure, leaving the old file in place.
void writeFileAtomically(const std::filesystem::path& target, const std::string& text);

}  // namespace rt
