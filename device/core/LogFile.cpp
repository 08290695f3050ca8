#include "device/core/LogFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

#include "runtime/core/PrintableText.h"
#include "runtime/storage/Folder.h"

namespace dev {

namespace {

// A log line must never end the program: past a file-size limit a write fails with EFBIG
// instead of raising SIGXFSZ, whose default ends the process.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string LogFile::printable(std::string_view line) {
    return rt::printableLine(line, maxLineBytes);
}

LogFile::~LogFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void LogFile::refuse(const std::string& why) {
    if (!refused_)
        std::cerr << "warning: device log " << path_.string() << " is not written: " << why << '\n';
    refused_ = true;
}

bool LogFile::open() {
    if (fd_ >= 0)
        return true;
    if (refused_)
        return false;
    ignoreFileSizeSignal();
    const rt::Folder folder = rt::Folder::within(root_, path_.parent_path(), true);
    if (!folder.isOpen()) {
        refuse(folder.why());
        return false;
    }
    // Not through a link, and without waiting for a pipe's reader.
    const int fd = ::openat(
        folder.fd(), path_.filename().c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO: a pipe nobody reads.
        refuse(errno == ELOOP   ? "it is a symbolic link"
               : errno == ENXIO ? "it is not a plain file"
                                : std::strerror(errno));
        return false;
    }
    struct stat info {};
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!plain || info.st_nlink != 1) {
        ::close(fd);
        // A hard link is another name of a file elsewhere, which is not the device's to grow.
        refuse(plain ? "it has other names too (a hard link), so it is not a file of its own"
                     : "it is not a plain file");
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::size_t>(info.st_size);
    return true;
}

void LogFile::roll() {
    ::close(fd_);
    fd_ = -1;
    const rt::Folder folder = rt::Folder::within(root_, path_.parent_path(), false);
    std::string older = path_.filename().string() + ".1";
    // renameat() replaces whatever is at the older name, a link itself included, never its target.
    if (!folder.isOpen() ||
        ::renameat(folder.fd(), path_.filename().c_str(), folder.fd(), older.c_str()) != 0) {
        refuse("it cannot be rolled: " +
               (folder.isOpen() ? std::string(std::strerror(errno)) : folder.why()));
        return;
    }
    open();
}

void LogFile::write(std::string_view line) {
    const std::string whole = printable(line) + '\n';
    std::lock_guard lock(mutex_);
    if (open()) {
        if (size_ > 0 && size_ + whole.size() > rollBytes)
            roll();
        if (fd_ >= 0) {
            if (writeAll(fd_, whole))
                size_ += whole.size();
            else
                refuse(std::string("writing failed: ") + std::strerror(errno));
        }
    }
    if (verbose_)
        std::cerr << whole << std::flush;
}

}  // namespace dev
