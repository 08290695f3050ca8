#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Text of outside origin (a file's bytes, a server's words) made fit for one line of a log or of
// a terminal: cut after maxBytes (ending in "... (N bytes in all)"), line breaks turned into
// spaces, and every byte that is not printable UTF-8 (control characters, terminal escapes, C1
// controls, broken or overlong sequences) written as \xNN.
std::string printableLine(std::string_view line, std::size_t maxBytes);

}  // namespace rt
