#pragma once

#include <filesystem>
#include <string>

// A folder of one test's own under the temporary folder ($TMPDIR, else /tmp): made empty with a
// name no other folder has when constructed, removed with everything in it when destroyed.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "bmx-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Wherever a path is wanted, the folder stands for its own.
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};
