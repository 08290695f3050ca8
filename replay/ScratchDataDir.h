#pragma once

#include <filesystem>
#include <string>

// A save-data folder of its own for one run, so a replay neither reads nor changes the player's
// progress. It is made fresh under the temporary folder with an unpredictable name, readable by
// its owner only (never an existing folder, file or link someone placed there), and removed with
// everything in it when the run ends.
class ScratchDataDir {
  public:
    // Throws std::system_error when no folder can be made.
    explicit ScratchDataDir(const std::string& prefix = "bmx-replay");
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
