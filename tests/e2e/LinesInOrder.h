#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where each wanted line first appears in `lines` at or after the previous one's place: the
// lines in order, or a message naming the first that is missing.
inline ::testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& wanted) {
    std::size_t at = 0;
    for (const std::string& line : wanted) {
        while (at < lines.size() && lines[at] != line)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "'" << line << "' missing or out of order";
        ++at;
    }
    return ::testing::AssertionSuccess();
}
