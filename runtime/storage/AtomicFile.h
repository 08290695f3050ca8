#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/storage/Folder.h"

namespace rt {

// Writes all of text to the open file fd; false with errno set when it cannot.
using WriteBytes = std::function<bool(int fd, const std::string& text)>;
bool writeAllBytes(int fd, const std::string& text);

// Replaces the file `target` by `text` atomically: a temporary file in the same folder (made if
// missing) is written and synced, then renamed over the target, and the folder is synced. A
// crash at any moment leaves either the old file or the new one. Throws std::runtime_error
// with the reason (one line) on failure, leaving the old file in place and no temporary file.
// The temporary file is made fresh (a name already taken, by a link or anything else, is
// passed over), so nothing is ever written through a link; a link at the target itself is
// replaced, not followed. `write` fills the temporary file (tests pass one that fails).
void writeFileAtomically(const std::filesystem::path& target, const std::string& text,
                         const WriteBytes& write = writeAllBytes);
// The same for the file `name` of an open folder (see Folder): nothing on the way to it is a link.
void writeFileAtomically(const Folder& folder, const std::filesystem::path& name,
                         const std::string& text, const WriteBytes& write = writeAllBytes);

}  // namespace rt
