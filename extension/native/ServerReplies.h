#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ext::native {

// The rules by which the maker's replies and the device's facts become values: pure functions,
// the same on every thread.

// The refresh period for the ad configuration's refresh digit (60 for any digit not listed).
int refreshSecondsFor(char digit);
// The banner alpha for its alpha digit (0.8 for any digit not listed).
float alphaFor(char digit);
// Hands each word of a command reply to `take` in order, split on ":" as they come (an empty text
// or a trailing ":" gives an empty word). A reply may hold millions of words: none is kept.
void forEachCommandWord(std::string_view reply, const std::function<void(std::string_view)>& take);
// The model name for a "hw.machine" text ("ios_Device" for any not listed).
std::string modelName(const std::string& machine);
// A value for a query: every byte but the unreserved ones (letters, digits, "-", ".", "_",
// "~") as %XX, so "&", "#" or a space stay inside their value.
std::string percentEncode(const std::string& value);
// Whether a file name from the server is safe to use in the documents folder: not empty, no
// path separator, no "..", no NUL, no leading dot.
bool isPlainFileName(const std::string& name);
// Whether the bytes are valid UTF-8.
bool isUtf8(const std::string& bytes);

}  // namespace ext::native
