#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

namespace dev {

// device.log of one device: lines appended whole from any thread, and copied to standard error
// while verbose. The file is opened at the first line, so a quiet device leaves none.
class LogFile {
  public:
    explicit LogFile(std::filesystem::path path) : path_(std::move(path)) {}

    void write(std::string_view line);
    void setVerbose(bool verbose) { verbose_ = verbose; }
    const std::filesystem::path& path() const { return path_; }

  private:
    const std::filesystem::path path_;
    std::atomic<bool> verbose_{false};
    std::mutex mutex_;
    std::ofstream out_;
};

}  // namespace dev
