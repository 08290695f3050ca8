#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/ui/Image.h"

namespace dev::ads {

// An ad client's error: a numeric code of the client's own numbering and a failure reason.
struct AdError {
    long code = 0;
    std::string reason;
};

// What one banner request brought back: a picture, the ad server's own "no fill" error, or
// the way it failed.
struct BannerFetch {
    enum class Failure { None, NoReply, TimedOut, BadStatus, NotUnderstood };
    std::optional<Image> picture;
    std::optional<AdError> noFill;  // the code and reason the ad server sent
    Failure failure = Failure::None;
    std::string detail;  // why it failed, for the reason text
};

// How long a banner request may take, in seconds of the runtime's clock.
inline constexpr double kBannerTimeoutSeconds = 30;

// The ad networks' servers stand in on the device's first maker host (maker-server's banner
// routes), so nothing leaves the machine: "http://HOST/ROUTE?key=value..." with each value
// percent-encoded. Any thread.
std::string bannerUrl(const std::string& route,
                      const std::vector<std::pair<std::string, std::string>>& query);

// On a device thread: GETs a banner. A 200 reply is a picture, or a JSON object
// {"error": CODE, "reason": TEXT} when the network has no banner to give.
BannerFetch fetchBanner(const std::string& url);
// What the body of a 200 reply brings: a whole picture, the network's error, or NotUnderstood.
BannerFetch readBannerBody(const std::string& body);

}  // namespace dev::ads
