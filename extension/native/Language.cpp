/*
 * Reads the device's first preferred language from the user defaults and maps a language entry to
 * one of the extension's three text languages.
 */
#include "extension/native/Language.h"

#include <array>
#include <string_view>

#include "device/app/UserDefaults.h"

namespace ext::native {

std::optional<std::string> preferredLanguage() {
    const auto languages = dev::UserDefaults::standard().stringArray("AppleLanguages");
    if (languages.empty())
        return std::nullopt;
    return languages.front();
}

Language languageOf(const std::string& entry) {
    // Only these exact entries count as Chinese: any variant not listed, such as "zh-Hans-US",
    // falls back to English.
    constexpr std::array<std::string_view, 2> simplified = {"zh-Hans", "zh-Hans-CN"};
    constexpr std::array<std::string_view, 4> traditional = {"zh-Hant", "zh-HK", "zh-Hant-CN",
                                                             "zh-TW"};
    for (std::string_view name : simplified) {
        if (entry == name)
            return Language::SimplifiedChinese;
    }
    for (std::string_view name : traditional) {
        if (entry == name)
            return Language::TraditionalChinese;
    }
    return Language::English;
}

}  // namespace ext::native
