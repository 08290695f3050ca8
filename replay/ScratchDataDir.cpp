#include "replay/ScratchDataDir.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

ScratchDataDir::ScratchDataDir(const std::string& prefix) {
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    // mkdtemp makes the folder itself (mode 0700) and fails rather than use anything that exists.
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a scratch folder in " + parent.string());
    }
    path_ = pattern;
}

ScratchDataDir::~ScratchDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
