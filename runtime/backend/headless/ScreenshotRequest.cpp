/*
 * Parses command-line FRAME:PATH text into a ScreenshotRequest, splitting at the first colon so
 * that the path may itself hold colons.
 */
#include "runtime/backend/headless/ScreenshotRequest.h"

#include <charconv>
#include <string>

#include "runtime/backend/headless/FrameLimit.h"

namespace rt {

ScreenshotRequest ScreenshotRequest::parse(const std::string& text) {
    const auto colon = text.find(':');
    const auto fail = [&] {
        throw std::invalid_argument("'" + text + "' is not FRAME:PATH (a frame number from 1 to " +
                                    std::to_string(MAX_FRAME) + ", a colon, a file)");
    };
    // An empty path after the colon counts as malformed too.
    if (colon == std::string::npos || colon + 1 == text.size())
        fail();
    ScreenshotRequest request;
    // from_chars reads only the text before the colon and must consume all of it: "12:shot.png"
    // gives frame 12, while "3a:x", ":x" or an overflowing number fail.
    auto [end, ec] = std::from_chars(text.data(), text.data() + colon, request.frame);
    if (ec != std::errc() || end != text.data() + colon || request.frame < 1 ||
        request.frame > MAX_FRAME)
        fail();
    request.path = text.substr(colon + 1);
    return request;
}

}  // namespace rt
