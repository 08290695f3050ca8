#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace dev {

// device.log of one device: lines appended whole from any thread, and copied to standard error
// while verbose. The file is opened at the first line, so a quiet device leaves none.
//
// Whatever a line holds (a server's text among it), the log stays bounded text: a line is cut
// after maxLineBytes, and bytes that are not printable UTF-8 (control characters, terminal
// escapes, broken sequences) are written as \xNN, in the file and on standard error alike.
// At rollBytes the log becomes device.log.1 (replacing an older one) and a new one starts, so
// the last part is kept. The log is appended only when it is a plain file of its own: a link, a
// hard link (a file with other names too), a folder on the way that is a link, a pipe or a
// device there is left alone, with one line on standard error, and so is a log that
// cannot be written (a full disk, a file-size limit): the device goes on without it.
class LogFile {
  public:
    static constexpr std::size_t maxLineBytes = 2048;
    static constexpr std::size_t rollBytes = 8u << 20;

    // root: the folder below which no folder on the way to the log may be a link (the data
    // folder); the log's own folder when none is given.
    explicit LogFile(std::filesystem::path path, std::filesystem::path root = {})
        : path_(std::move(path)), root_(root.empty() ? path_.parent_path() : std::move(root)) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(std::string_view line);
    void setVerbose(bool verbose) { verbose_ = verbose; }
    const std::filesystem::path& path() const { return path_; }

    // The line as it is written: cut, made printable, one line (without its newline).
    static std::string printable(std::string_view line);

  private:
    // Locked: opens the log for appending; false (said once) when it is not to be written.
    bool open();
    // Locked: the current log becomes device.log.1 and a new one is opened.
    void roll();
    void refuse(const std::string& why);

    const std::filesystem::path path_;
    const std::filesystem::path root_;
    std::atomic<bool> verbose_{false};
    std::mutex mutex_;
    int fd_ = -1;
    std::size_t size_ = 0;
    bool refused_ = false;
};

}  // namespace dev
