#pragma once

#include <filesystem>
#include <string>

namespace rt {

// An open folder reached from a root without passing a symbolic link: the root is taken as
// given (the player's or the caller's choice, links and all), and each folder of the way below
// it is opened without following a link, so a link planted on the way (to a folder elsewhere)
// is refused rather than followed. Files are then read, written, renamed and removed by name
// within the open folder (openat and its kin), so nothing on the way can be swapped meanwhile.
class Folder {
  public:
    // Opens root/below; `create` makes the folders that are missing, the root included. A
    // folder that cannot be opened leaves the Folder closed, with errno's value and the reason.
    static Folder open(const std::filesystem::path& root, const std::filesystem::path& below,
                       bool create);
    // The same for a folder given by its whole path, which must lie below root (or be root).
    static Folder within(const std::filesystem::path& root, const std::filesystem::path& folder,
                         bool create);
    // The folder a file is in, as it is given (links and all): for files of the caller's choice.
    static Folder of(const std::filesystem::path& file, bool create);

    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Closed: errno's value of the step that failed, and why as a clause.
    int error() const { return error_; }
    const std::string& why() const { return why_; }
    // Where it is, for messages.
    const std::filesystem::path& path() const { return path_; }

  private:
    Folder() = default;
    void fail(int error, std::string why);

    int fd_ = -1;
    int error_ = 0;
    std::string why_;
    std::filesystem::path path_;
};

}  // namespace rt
