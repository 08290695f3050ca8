#include "device/ads/BannerFetch.h"

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceRecord.h"
#include "device/net/HttpGet.h"

namespace dev::ads {

namespace {

std::string percentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Only unreserved characters pass as they are. Every other byte, including each byte of a
    // multi-byte UTF-8 character, becomes %XX in upper-case hex; for example, a space gives %20
    // and '/' gives %2F.
    for (const unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string bannerUrl(const std::string& route,
                      const std::vector<std::pair<std::string, std::string>>& query) {
    auto core = DeviceCore::current();
    const auto& hosts = core ? core->profile().makerHosts : DeviceProfile::defaultMakerHosts();
    std::string url =
        "http://" + (hosts.empty() ? std::string("127.0.0.1") : hosts.front()) + "/" + route;
    // The first pair is joined with '?' and every later one with '&', so an empty query leaves the
    // URL without a '?'.
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        url += key + "=" + percentEncode(value);
        separator = '&';
    }
    return url;
}

BannerFetch fetchBanner(const std::string& url) {
    BannerFetch fetched;
    const HttpReply reply = HttpGet::get(url, kBannerTimeoutSeconds);
    if (!reply.body) {
        // A time-out is recognised only by this exact error text from HttpGet; any other missing
        // body counts as no reply.
        fetched.failure = reply.error == "no reply within the time-out"
                              ? BannerFetch::Failure::TimedOut
                              : BannerFetch::Failure::NoReply;
        fetched.detail = reply.error;
        return fetched;
    }
    if (reply.status != 200) {
        fetched.failure = BannerFetch::Failure::BadStatus;
        fetched.detail = "status " + std::to_string(reply.status);
        return fetched;
    }
    return readBannerBody(*reply.body);
}

BannerFetch readBannerBody(const std::string& body) {
    BannerFetch fetched;
    // Only a body starting with '{' is tried as JSON, and a parse failure falls through to picture
    // decoding.
    if (!body.empty() && body.front() == '{') {
        nlohmann::json doc;
        try {
            doc = parseOutsideJson(body);
        } catch (const std::exception&) {
            // Not an error reply: perhaps a picture after all.
        }
        // An object counts as the network's error only if its "error" is an integer. A missing or
        // non-string "reason" gives an empty reason.
        if (doc.is_object() && doc.contains("error") && doc["error"].is_number_integer()) {
            const auto reason = doc.find("reason");
            fetched.noFill =
                AdError{doc["error"].get<long>(), reason != doc.end() && reason->is_string()
                                                      ? reason->get<std::string>()
                                                      : std::string()};
            return fetched;
        }
    }
    fetched.picture =
        Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    if (!fetched.picture) {
        fetched.failure = BannerFetch::Failure::NotUnderstood;
        fetched.detail = "the reply is neither a picture nor an error";
    }
    return fetched;
}

}  // namespace dev::ads
