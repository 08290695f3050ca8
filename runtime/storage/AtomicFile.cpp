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
    const fs::path dir = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());

    static std::atomic<unsigned> counter{0};
    fs::path tmp;
    int fd = -1;
    // O_EXCL makes a file of our own: a link or file already at the name is not opened.
    for (int tries = 0; fd < 0 && tries < kNamesTried; ++tries) {
        tmp = tempFileFor(target, counter++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw std::runtime_error("cannot create " + tmp.string() + ": " + errnoText());
    bool ok = write(fd, text) && ::fsync(fd) == 0;
    std::string reason = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errnoText();
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = "cannot rename " + tmp.string() + ": " + errnoText();
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        throw std::runtime_error(reason);
    }

    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        throw std::runtime_error("cannot open " + dir.string() + ": " + errnoText());
    int synced = ::fsync(dirFd);
    int syncErrno = errno;
    ::close(dirFd);
    if (synced != 0 && syncErrno != EINVAL) {
        errno = syncErrno;
        throw std::runtime_error("cannot sync " + dir.string() + ": " + errnoText());
    }
}

}  // namespace rt
