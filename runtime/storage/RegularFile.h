#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/storage/Folder.h"

namespace rt {

// Reads at most limit bytes from the open file fd. Throws std::system_error on a read error;
// out of memory shows as std::bad_alloc.
std::string readBytes(int fd, std::size_t limit);
using ReadBytes = std::function<std::string(int fd, std::size_t limit)>;

// What reading a file of outside origin found.
struct FileRead {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    std::string text;    // Read: the whole file
    std::string reason;  // Refused: why, as a clause ("it is a named pipe, not a file")

    // Why there is no text, as a clause: the reason, or that the file does not exist.
    std::string whyNotRead() const { return reason.empty() ? "it does not exist" : reason; }
};

// Reads a file the careful way: only a regular file (a named pipe, a device or a folder is
// refused without being opened, so nothing blocks or reads without end), opened without
// blocking and checked again once open, of at most limit bytes. A link is followed; a link to
// nothing is refused rather than taken for a missing file.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t limit,
                         const ReadBytes& read = readBytes);
// The same for the file `name` of an open folder (see Folder): nothing on the way to it is a link.
FileRead readRegularFile(const Folder& folder, const std::filesystem::path& name, std::size_t limit,
                         const ReadBytes& read = readBytes);

// "it is a named pipe, not a file" and the like, for a file of the given st_mode.
std::string notARegularFile(unsigned mode);

}  // namespace rt
