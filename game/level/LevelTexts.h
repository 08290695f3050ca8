#pragma once

#include <array>
#include <string_view>

// The fifteen level documents as the build embedded them (levels/level01.xml ... level15.xml),
// byte for byte; entry i is level i + 1.
const std::array<std::string_view, 15>& levelTexts();
