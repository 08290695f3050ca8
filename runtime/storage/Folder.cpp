/*
 * Opens folders as descriptors and walks down from a root one component at a time. Each component
 * is opened relative to the one before, and links are refused. A failure closes the descriptor and
 * keeps errno and a message. Moves pass the descriptor along, so each descriptor is closed exactly
 * once.
 */
#include "runtime/storage/Folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

// Leaves the Folder closed whichever step failed, so isOpen reports the failure.
void Folder::fail(int error, std::string why) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    error_ = error;
    why_ = std::move(why);
}

Folder Folder::open(const fs::path& root, const fs::path& below, bool create) {
    Folder folder;
    // An empty root, as from the parent of a bare file name, means the current folder.
    folder.path_ = root.empty() ? fs::path(".") : root;
    if (create) {
        std::error_code ec;
        fs::create_directories(folder.path_, ec);
        if (ec) {
            folder.fail(ec.value(),
                        "the folder " + folder.path_.string() + " cannot be made: " + ec.message());
            return folder;
        }
    }
    // The root is opened following links, as the caller gave it.
    folder.fd_ = ::open(folder.path_.c_str(), kFolderFlags);
    if (folder.fd_ < 0) {
        const int error = errno;
        folder.fail(error, "the folder " + folder.path_.string() +
                               " cannot be opened: " + std::strerror(error));
        return folder;
    }
    // Normalizing first folds "a/./b" to "a/b". An escape such as "a/../.." stays as a leading
    // "..", which is refused below.
    for (const fs::path& step : below.lexically_normal()) {
        if (step.empty() || step == ".")
            continue;
        const fs::path at = folder.path_ / step;
        if (step == ".." || step.has_root_path()) {
            folder.fail(EACCES, "the folder " + at.string() + " leads out of " + root.string());
            return folder;
        }
        // A folder that already exists (EEXIST) is accepted; openat then decides whether it is a
        // real folder.
        if (create && ::mkdirat(folder.fd_, step.c_str(), 0777) != 0 && errno != EEXIST) {
            const int error = errno;
            folder.fail(error,
                        "the folder " + at.string() + " cannot be made: " + std::strerror(error));
            return folder;
        }
        const int next = ::openat(folder.fd_, step.c_str(), kFolderFlags | O_NOFOLLOW);
        if (next < 0) {
            const int error = errno;
            // This only tells a link from other failures, for the message. The error kept is still
            // openat's.
            struct stat info {};
            const bool link =
                ::fstatat(folder.fd_, step.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode);
            folder.fail(error, link ? "the folder " + at.string() +
                                          " on its way is a symbolic link, which is not followed"
                                    : "the folder " + at.string() +
                                          " cannot be opened: " + std::strerror(error));
            return folder;
        }
        ::close(folder.fd_);
        folder.fd_ = next;
        folder.path_ = at;
    }
    return folder;
}

Folder Folder::within(const fs::path& root, const fs::path& folder, bool create) {
    // For example, root "/data" with folder "/data/saves" gives "saves". Folder "/data" gives ".",
    // which opens the root itself. Folder "/etc" gives "../etc", which is refused.
    const fs::path below = folder.lexically_relative(root);
    // Empty: the two paths cannot be related (one absolute, one relative), so it is not below.
    return open(root, below.empty() ? fs::path("..") : below, create);
}

Folder Folder::of(const fs::path& file, bool create) {
    return open(file.parent_path(), {}, create);
}

// The source is left at -1 so its destructor closes nothing.
Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      why_(std::move(other.why_)),
      path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        why_ = std::move(other.why_);
        path_ = std::move(other.path_);
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace rt
