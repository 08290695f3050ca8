#pragma once

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

// How deeply JSON read from outside may nest arrays and objects, the outermost one included:
// deeper than any document of ours needs, and shallow enough that copying, printing or freeing
// one (nlohmann recurses there) never runs out of stack.
constexpr int maxJsonDepth = 512;

// "nested deeper than 512 levels".
class JsonTooDeep : public std::runtime_error {
  public:
    explicit JsonTooDeep(int maxDepth);
};

// For a parser callback: throws JsonTooDeep when an array or object starts inside `depth`
// others and that makes more than maxDepth.
void checkJsonDepth(int depth, nlohmann::json::parse_event_t event, int maxDepth = maxJsonDepth);

// The document of text, refused while it is read, before it is built, when it nests deeper than
// maxDepth. Throws nlohmann's errors on text that is not JSON (also a number beyond a double,
// as out_of_range) and JsonTooDeep.
nlohmann::json parseJsonWithin(std::string_view text, int maxDepth = maxJsonDepth);

}  // namespace rt
