/*
 * Looks at a file with stat first, reading it only if it is regular and within a size limit. The
 * opened descriptor is checked again, and at most one byte past the limit is read. Every problem
 * becomes a Refused result with a one-clause reason, and a missing file becomes Missing.
 */
#include "runtime/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace rt {

namespace {

namespace fs = std::filesystem;

std::string tooLarge(std::uintmax_t bytes, std::size_t limit) {
    // For example, limit 1048576 prints "1 MB" and limit 1000 prints "1000 bytes".
    constexpr std::size_t mb = 1024 * 1024;
    const std::string most =
        limit % mb == 0 ? std::to_string(limit / mb) + " MB" : std::to_string(limit) + " bytes";
    return "it is " + std::to_string(bytes) + " bytes, more than the " + most + " it may hold";
}

// Closes the descriptor on every return from the reading block, the refusals there included.
class FileCloser {
  public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() { ::close(fd_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

  private:
    int fd_;
};

FileRead refused(std::string reason) {
    return FileRead{FileRead::Outcome::Refused, {}, std::move(reason)};
}

}  // namespace

std::string notARegularFile(unsigned mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string readBytes(int fd, std::size_t limit) {
    std::string text;
    char buffer[64 * 1024];
    while (text.size() < limit) {
        // Each read asks for at most what remains below limit, so the text never grows past it.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
        if (n == 0)
            break;
        if (n < 0) {
            // An interrupted read is retried; any other error throws with errno.
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category());
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

FileRead readRegularFile(const fs::path& path, std::size_t limit, const ReadBytes& read) {
    const Folder folder = Folder::of(path, false);
    if (!folder.isOpen()) {
        // A missing parent folder counts as a missing file, not a refusal.
        if (folder.error() == ENOENT)
            return FileRead{};
        return refused("it cannot be looked at: " + std::string(std::strerror(folder.error())));
    }
    return readRegularFile(folder, path.filename(), limit, read);
}

FileRead readRegularFile(const Folder& folder, const fs::path& name, std::size_t limit,
                         const ReadBytes& read) {
    // Looked at before it is opened: opening a named pipe would wait for a writer, and a
    // device or a huge file would be read until memory runs out.
    struct stat info {};
    if (::fstatat(folder.fd(), name.c_str(), &info, 0) != 0) {
        // Saved before the second fstatat can change errno.
        const std::string why = std::strerror(errno);
        if (errno != ENOENT)
            return refused("it cannot be looked at: " + why);
        // The first look follows links. A second look at the name itself tells a dangling link
        // from a missing name.
        if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(info.st_mode))
            return refused("it is a link to a file that does not exist");
        return FileRead{};
    }
    if (!S_ISREG(info.st_mode))
        return refused(notARegularFile(info.st_mode));
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return refused(tooLarge(static_cast<std::uintmax_t>(info.st_size), limit));

    FileRead result{FileRead::Outcome::Read, {}, {}};
    {
        // Non-blocking, should the file have been swapped for a pipe since it was looked at.
        const int fd =
            ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return refused(std::string("it cannot be opened: ") + std::strerror(errno));
        FileCloser closer(fd);
        // Checks what was actually opened, since the name may now point elsewhere than at the
        // first look.
        if (::fstat(fd, &info) != 0)
            return refused(std::string("it cannot be looked at: ") + std::strerror(errno));
        if (!S_ISREG(info.st_mode))
            return refused(notARegularFile(info.st_mode));
        try {
            // Asking for one byte past limit reveals a file that grew after it was looked at.
            result.text = read(fd, limit + 1);
        } catch (const std::bad_alloc&) {
            return refused("memory ran out while reading it");
        } catch (const std::system_error& e) {
            return refused("it cannot be read: " + e.code().message());
        }
    }
    // For example, with limit 100 and a file now 150 bytes long, 101 bytes are read and the file
    // is refused as 101 bytes.
    if (result.text.size() > limit)
        return refused(tooLarge(result.text.size(), limit));
    return result;
}

}  // namespace rt
