#include "runtime/storage/TempFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>

namespace rt {

namespace {

namespace fs = std::filesystem;

// Older than this, a temporary file belongs to no save in progress: a save takes milliseconds.
constexpr std::chrono::minutes kAbandonedAfter{10};

// The writer's PID in "<digits>-<digits>", or 0 when the text is not of that shape.
pid_t writerOf(std::string_view suffix) {
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == suffix.data() + suffix.size() || *end != '-')
        return 0;
    std::string_view counter(end + 1, suffix.data() + suffix.size() - (end + 1));
    if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return pid;
}

bool writerIsGone(pid_t pid) {
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

bool isOld(const fs::path& file) {
    std::error_code ec;
    const auto written = fs::last_write_time(file, ec);
    return !ec && fs::file_time_type::clock::now() - written > kAbandonedAfter;
}

}  // namespace

fs::path tempFileFor(const fs::path& target, unsigned counter) {
    fs::path tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter);
    return tmp;
}

void removeStaleTempFiles(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".tmp-";
    const fs::path dir = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.compare(0, prefix.size(), prefix) != 0 ||
            it->symlink_status(typeError).type() != fs::file_type::regular) {
            continue;
        }
        const pid_t pid = writerOf(std::string_view(name).substr(prefix.size()));
        if (pid != 0 && (writerIsGone(pid) || isOld(it->path()))) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace rt
