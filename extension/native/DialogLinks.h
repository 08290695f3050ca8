#pragma once

#include <optional>
#include <string>

namespace ext::native {

// Whether the text is decimal digits only (the empty text is).
bool isDigits(const std::string& text);
// An action word that names a store item: at least 4 bytes, the first three of them digits.
bool isItemWord(const std::string& word);
// The store item id in a link: the text after the first "id", up to the next "?" or "id" (to the
// end when neither follows); nothing when the link holds no "id".
std::optional<std::string> cutItemId(const std::string& link);

}  // namespace ext::native
