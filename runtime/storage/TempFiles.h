#pragma once

#include <filesystem>

namespace rt {

// The temporary files an atomic save writes beside its target before renaming them over it:
// "<target>.tmp-<writer's PID>-<N>".

std::filesystem::path tempFileFor(const std::filesystem::path& target, unsigned counter);

// Removes the temporary files of target that no writer will finish: those of a process that
// is gone, of this process (its saves finish before they return), and any older than ten
// minutes (a PID may have been reused since). Other files are left alone; errors are ignored,
// as a leftover costs only disk space.
void removeStaleTempFiles(const std::filesystem::path& target);

}  // namespace rt
