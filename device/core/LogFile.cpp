#include "device/core/LogFile.h"

#include <iostream>
#include <string>

namespace dev {

void LogFile::write(std::string_view line) {
    std::string whole(line);
    // One call is one line, whatever the text holds.
    for (char& c : whole) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    whole += '\n';
    std::lock_guard lock(mutex_);
    if (!out_.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        out_.open(path_, std::ios::app | std::ios::binary);
    }
    out_ << whole << std::flush;
    if (verbose_)
        std::cerr << whole << std::flush;
}

}  // namespace dev
