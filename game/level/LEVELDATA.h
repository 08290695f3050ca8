#pragma once

#include <string_view>
#include <vector>

#include "runtime/xml/XML.h"

// The static holder of the fifteen level documents. They are parsed once, on first use, in level
// order; DATA()[i] is the document of level i + 1 (Main.level is such an index).
class LEVELDATA {
  public:
    static constexpr int COUNT = 15;

    static const std::vector<rt::XML>& DATA();

    // Parses one document. A text that does not parse raises the runtime's TypeError naming the
    // level (1-based) and the parser's reason.
    static rt::XML parse(int level, std::string_view text);

    LEVELDATA() = delete;
};
