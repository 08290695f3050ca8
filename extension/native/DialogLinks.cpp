/*
 * Tests for digit strings and item words, and cuts an item id out of a store link.
 */
#include "extension/native/DialogLinks.h"

#include <algorithm>

namespace ext::native {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// An empty string counts as digits.
bool isDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

bool isItemWord(const std::string& word) {
    return word.size() >= 4 && isDigit(word[0]) && isDigit(word[1]) && isDigit(word[2]);
}

// Takes the text after the first "id", up to the next '?' or "id" or to the end: "app/id42?x=1"
// gives "42".
std::optional<std::string> cutItemId(const std::string& link) {
    const auto at = link.find("id");
    if (at == std::string::npos)
        return std::nullopt;
    const auto start = at + 2;
    const auto end = std::min(link.find('?', start), link.find("id", start));
    return link.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace ext::native
