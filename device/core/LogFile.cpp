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

namespace dev {

namespace {

// The length of the well-formed UTF-8 sequence at `at` that is printable, or 0. C1 control
// characters (U+0080 to U+009F) count as not printable: some terminals obey them.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF || (code >= 0x80 && code <= 0x9F))
        return 0;
    return length;
}

void appendEscaped(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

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
    const std::size_t whole = line.size();
    if (line.size() > maxLineBytes)
        line = line.substr(0, maxLineBytes);
    std::string out;
    out.reserve(line.size() + 32);
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\n' || c == '\r') {
            // One call is one line, whatever the text holds.
            out += ' ';
            ++i;
        } else if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? printableSequence(line, i) : 0; n > 0) {
            out.append(line.substr(i, n));
            i += n;
        } else {
            appendEscaped(out, c);
            ++i;
        }
    }
    if (whole > line.size())
        out += "... (" + std::to_string(whole) + " bytes in all)";
    return out;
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
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    // Not through a link, and without waiting for a pipe's reader.
    const int fd = ::open(
        path_.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO: a pipe nobody reads.
        refuse(errno == ELOOP   ? "it is a symbolic link"
               : errno == ENXIO ? "it is not a plain file"
                                : std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse("it is not a plain file");
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::size_t>(info.st_size);
    return true;
}

void LogFile::roll() {
    ::close(fd_);
    fd_ = -1;
    std::filesystem::path older = path_;
    older += ".1";
    // rename() replaces whatever is at the older name, a link itself included, never its target.
    if (::rename(path_.c_str(), older.c_str()) != 0) {
        refuse(std::string("it cannot be rolled: ") + std::strerror(errno));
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
