#pragma once

#include <optional>
#include <string>

namespace ext::native {

// The three languages of the extension's own texts.
enum class Language { English, SimplifiedChinese, TraditionalChinese };

// The first entry of the user default "AppleLanguages", if there is one.
std::optional<std::string> preferredLanguage();
// The language of the texts for a language entry (English for anything not Chinese).
Language languageOf(const std::string& entry);

}  // namespace ext::native
