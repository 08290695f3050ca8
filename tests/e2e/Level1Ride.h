#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/FileText.h"

// The keys of the committed level-1 ride (it finishes the level), as headless input lines moved
// so that the ride's first frame is `levelStart`.
inline std::string level1Keys(std::uint64_t levelStart) {
    std::ostringstream out;
    std::istringstream replay(
        fileText(std::filesystem::path(BMX_SOURCE_DIR) / "replays/level01-medals.replay"));
    for (std::string line; std::getline(replay, line);) {
        std::istringstream words(line);
        std::uint64_t frame = 0;
        std::string kind, code;
        if (!(words >> frame >> kind >> code) || (kind != "keydown" && kind != "keyup"))
            continue;
        out << frame + levelStart - 1 << ' ' << kind << ' ' << code << '\n';
    }
    return out.str();
}
