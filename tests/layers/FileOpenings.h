#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layers/IncludeRules.h"

// Which code may open a path itself. Files of outside origin are read by the one regular-file
// reader (runtime/storage/RegularFile) and written by the one atomic write
// (runtime/storage/AtomicFile), which open the folders on the way without following links
// (runtime/storage/Folder); everything else goes through them, so no reader of its own can be
// forgotten again.
namespace layers {

// A place that may open paths itself: a folder (a path ending in '/') or one file, and why.
struct OpeningException {
    std::string place;
    std::string why;
};

const std::vector<OpeningException>& openingExceptions();

// Reports each line of the .h and .cpp files under root (hidden folders and build trees left
// out) that opens a path by itself: a file stream, fopen, the POSIX open calls, a walk of a
// folder, or a library call that opens a file by name. Lines of files under an exception are
// let through; an exception under which nothing opens a path is reported itself, so the list
// cannot outlive its reasons.
std::vector<Violation> checkFileOpenings(const std::filesystem::path& root,
                                         const std::vector<OpeningException>& exceptions);

}  // namespace layers
