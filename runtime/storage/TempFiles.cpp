/*
 * Names and clears the temporary files of atomic saves. tempFileFor builds
 * "<target>.tmp-<pid>-<counter>". removeStaleTempFiles lists the target's folder through a
 * directory descriptor of its own and keeps only names of exactly that shape. It checks each one
 * with fstatat without following links, and unlinks only single-named regular files whose writer
 * is gone or is this process, or that were last changed more than ten minutes ago.
 */
#include "runtime/storage/TempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

namespace {

namespace fs = std::filesystem;

// Older than this, a temporary file belongs to no save in progress: a save takes milliseconds.
constexpr std::time_t kAbandonedAfterSeconds = 10 * 60;

// The writer's PID in "<digits>-<digits>", or 0 when the text is not of that shape.
pid_t writerOf(std::string_view suffix) {
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
    // "1234-7" gives 1234, while "1234-", "1234", "0-1" and "x-1" all give 0, and such files are
    // skipped.
    if (ec != std::errc() || pid <= 0 || end == suffix.data() + suffix.size() || *end != '-')
        return 0;
    std::string_view counter(end + 1, suffix.data() + suffix.size() - (end + 1));
    if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return pid;
}

bool writerIsGone(pid_t pid) {
    // kill with signal 0 only tests the PID. ESRCH means no such process, while EPERM means one
    // exists under another user, and its file is kept.
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

bool isOld(const struct stat& info) {
    return std::time(nullptr) - info.st_mtim.tv_sec > kAbandonedAfterSeconds;
}

// The names in the open folder, read through a descriptor of its own.
std::vector<std::string> namesIn(const Folder& folder) {
    std::vector<std::string> names;
    // closedir closes the descriptor that fdopendir took, so a fresh one is opened to leave
    // folder.fd() open.
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

}  // namespace

fs::path tempFileFor(const fs::path& target, unsigned counter) {
    fs::path tmp = target;
    // Example: target a.json in process 42 with counter 3 gives a.json.tmp-42-3.
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter);
    return tmp;
}

void removeStaleTempFiles(const fs::path& target) {
    const Folder folder = Folder::of(target, false);
    if (folder.isOpen())
        removeStaleTempFiles(folder, target.filename());
}

void removeStaleTempFiles(const Folder& folder, const fs::path& name) {
    const std::string prefix = name.string() + ".tmp-";
    if (!folder.isOpen() || name.empty())
        return;
    for (const std::string& entry : namesIn(folder)) {
        if (entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        const pid_t pid = writerOf(std::string_view(entry).substr(prefix.size()));
        struct stat info {};
        if (pid == 0 || ::fstatat(folder.fd(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_nlink != 1)
            continue;
        if (writerIsGone(pid) || isOld(info))
            ::unlinkat(folder.fd(), entry.c_str(), 0);
    }
}

}  // namespace rt
