// libFuzzer target: any bytes as the replies the device and the extension's native side take
// from servers: the house-ad list, the command words and a banner network's reply. Reading never
// crashes or throws; what is accepted holds together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/ads/BannerFetch.h"
#include "extension/native/HouseAdList.h"
#include "extension/native/ServerReplies.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (const auto list = ext::native::parseHouseAdList(body, error)) {
        for (const auto& entry : *list) {
            for (const char* key : {"imageName", "Suffix", "URLSchemes", "URLName", "APPID", "url"})
                entry->text(key);
        }
    }
    check(error.size() <= 200, "a parse error is cut to a line of sensible length");

    std::size_t words = 0;
    ext::native::forEachCommandWord(body,
                                    [&words](std::string_view word) { words += word.size() + 1; });
    check(words == body.size() + 1, "the command words are the reply split on ':'");

    const dev::ads::BannerFetch banner = dev::ads::readBannerBody(body);
    check(banner.picture.has_value() + banner.noFill.has_value() +
                  (banner.failure != dev::ads::BannerFetch::Failure::None) ==
              1,
          "a banner reply is a picture, the network's error or not understood");
    return 0;
}
