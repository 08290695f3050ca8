/*
 * Parses JSON with a callback that checks nesting as each array or object opens. Nesting that is
 * too deep is refused before the deeper part is built.
 */
#include "runtime/storage/JsonDepth.h"

#include <string>

namespace rt {

JsonTooDeep::JsonTooDeep(int maxDepth)
    : std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels") {}

void checkJsonDepth(int depth, nlohmann::json::parse_event_t event, int maxDepth) {
    using Parsed = nlohmann::json::parse_event_t;
    // depth counts the enclosing containers, 0 for the outermost. With maxDepth 2, "[[[]]]" throws
    // at the third "[", whose depth is 2.
    if ((event == Parsed::object_start || event == Parsed::array_start) && depth >= maxDepth)
        throw JsonTooDeep(maxDepth);
}

nlohmann::json parseJsonWithin(std::string_view text, int maxDepth) {
    return nlohmann::json::parse(
        text, [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            checkJsonDepth(depth, event, maxDepth);
            return true;
        });
}

}  // namespace rt
