#pragma once

#include <filesystem>

#include "runtime/storage/Folder.h"

namespace rt {

// The temporary files an atomic save writes beside its target before renaming them over it:
// "<target>.tmp-<writer's PID>-<N>".

std::filesystem::path tempFileFor(const std::filesystem::path& target, unsigned counter);

// Removes the temporary files of target that no writer will finish: those of a process that
// is gone, of this process (so the caller makes sure no save of its own to target is under
// way), and any older than ten minutes (a PID may have been reused since). Only plain files of
// that name and of one name alone are removed: a link, a hard link (a file with other names
// too) and any other file are left alone; errors are ignored, as a leftover costs only disk
// space.
void removeStaleTempFiles(const std::filesystem::path& target);
// The same for the file `name` of an open folder.
void removeStaleTempFiles(const Folder& folder, const std::filesystem::path& name);

}  // namespace rt
