/*
 * Replaces a file by writing a freshly created temporary file beside it, syncing it, renaming it
 * over the target and then syncing the folder. The path overload opens the target's folder and
 * hands over to the folder overload.
 */
#include "runtime/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "runtime/storage/TempFiles.h"

namespace rt {

namespace {

namespace fs = std::filesystem;

// Reads errno at the moment of the call, so it must come before any later system call that can
// overwrite it.
std::string errnoText() {
    return std::strerror(errno);
}

// Names tried before giving up when each is taken: only a planted file takes one.
constexpr int kNamesTried = 64;

}  // namespace

// Retries interrupted and partial writes.
bool writeAllBytes(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void writeFileAtomically(const fs::path& target, const std::string& text, const WriteBytes& write) {
    const Folder folder = Folder::of(target, true);
    if (!folder.isOpen())
        throw std::runtime_error(folder.why());
    writeFileAtomically(folder, target.filename(), text, write);
}

void writeFileAtomically(const Folder& folder, const fs::path& name, const std::string& text,
                         const WriteBytes& write) {
    if (!folder.isOpen())
        throw std::runtime_error(folder.why());
    // Shared by every call and atomic, so calls on different threads draw different temporary
    // names.
    static std::atomic<unsigned> counter{0};
    fs::path tmp;
    int fd = -1;
    // O_EXCL makes a file of our own: a link or file already at the name is not opened.
    for (int tries = 0; fd < 0 && tries < kNamesTried; ++tries) {
        tmp = tempFileFor(name, counter++);
        fd = ::openat(folder.fd(), tmp.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a taken name (EEXIST) moves on to the next one. Any other error ends the search,
        // and 64 taken names in a row also give up.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw std::runtime_error("cannot create " + (folder.path() / tmp).string() + ": " +
                                 errnoText());
    bool ok = write(fd, text) && ::fsync(fd) == 0;
    // The reason is taken before close, which could change errno.
    std::string reason = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errnoText();
    }
    // The rename happens only after a full write, sync and close, so the target never holds
    // partial text.
    if (ok && ::renameat(folder.fd(), tmp.c_str(), folder.fd(), name.c_str()) != 0) {
        ok = false;
        reason = "cannot rename " + (folder.path() / tmp).string() + ": " + errnoText();
    }
    // Any failure removes the temporary file before throwing, leaving the old target as it was.
    if (!ok) {
        ::unlinkat(folder.fd(), tmp.c_str(), 0);
        throw std::runtime_error(reason);
    }

    // Make the rename itself durable.
    if (::fsync(folder.fd()) != 0 && errno != EINVAL)
        throw std::runtime_error("cannot sync " + folder.path().string() + ": " + errnoText());
}

}  // namespace rt
