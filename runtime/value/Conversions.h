#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The scripting language's numeric conversions, shared by dynamic values, XML attributes and game
// code that needs "int of x".

// Truncates towards zero and wraps modulo 2^32; NaN and the infinities give 0.
std::int32_t toInt32(double value);
std::uint32_t toUint32(double value);

// A string read as a Number: surrounding white space is ignored, "" and white space alone give
// 0, decimal and exponent forms, "0x" hexadecimal and "Infinity" are accepted, anything else
// gives NaN.
double stringToNumber(std::string_view text);

// A Number as the language prints it: the shortest digits that read back exactly, exponent form
// from 1e+21 up and below 1e-6 ("1e+21", "1e-7"), "NaN", "Infinity", "-Infinity", and "0" for
// both zeros.
std::string numberToString(double value);

}  // namespace rt
