#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

// A save-data folder of its own for each run, so a replay neither reads nor changes the
// player's progress; it goes with the run.
class ScratchDataDir {
  public:
    ScratchDataDir() {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path() /
                ("bmx-replay-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
