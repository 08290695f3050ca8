#pragma once

#include <map>
#include <string_view>

namespace dev {

// The JSON text of each profile in device/profiles/, by name, embedded at build time so that
// an installed program finds them as well as one in the build tree.
const std::map<std::string_view, std::string_view>& shippedProfileTexts();

}  // namespace dev
