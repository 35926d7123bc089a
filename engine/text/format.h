#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one set of number and text helpers the game's texts are built with.

// 1040 -> "1040".
std::string decimal(int value);

// 1040 -> "1,040"; -1234567 -> "-1,234,567".
std::string groupedThousands(long long value);

// Rounded to a whole number the way printf's "%.0f" does (exact value, halves to even): 2.5f -> "2",
// 3.5f -> "4". A result of zero is written "0", never "-0".
std::string fixedNoDecimals(float value);

// At least two digits: 7 -> "07", 123 -> "123", -5 -> "-05".
std::string twoDigits(int value);

// "07:05:09" from 7, 5, 9.
std::string clockText(int hours, int minutes, int seconds);

// The shortest text that reads back as the same float: 62.5f -> "62.5", 75 -> "75", 0.1f -> "0.1".
// Plain decimals for magnitudes from 1E-05 up to (not including) 1E+15, exponent form beyond:
// 1e15f -> "1E+15", 1.5e-6f -> "1.5E-06". Zero is "0" (or "-0"); "NaN", "Infinity", "-Infinity".
std::string shortestFloat(float value);

// A whole 32-bit decimal number: optional '+' or '-', digits, nothing else but ASCII white space
// around it. Empty texts, other characters ("12x", "1.5") and values out of range give nullopt.
std::optional<int> parseInt(std::string_view text);

// The text without the ASCII white space (space, tab, line breaks) at either end.
std::string_view trimSpaces(std::string_view text);

}  // namespace engine
