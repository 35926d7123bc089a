#include "engine/text/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string decimal(int value) { return std::to_string(value); }

std::string groupedThousands(long long value) {
    // Work on the magnitude as unsigned so the most negative value has no overflow.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string fixedNoDecimals(float value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 0);
    if (error != std::errc{}) return "0";  // cannot happen: a float has at most 39 integer digits
    std::string text(buffer.data(), end);
    if (text == "-0") return "0";
    return text;
}

std::string twoDigits(int value) {
    long long wide = value;  // so that negating the most negative int is defined
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return wide < 0 ? "-" + digits : digits;
}

std::string clockText(int hours, int minutes, int seconds) {
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

std::string shortestFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // The shortest digits come in scientific form, "-6.25e+01"; exponent form is kept as it is.
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    if (error != std::errc{}) return "NaN";  // cannot happen: the buffer fits any float
    std::string scientific(buffer.data(), end);
    std::size_t e = scientific.find('e');

    float magnitude = std::fabs(value);
    if (magnitude != 0.0f && (magnitude < 1e-5f || magnitude >= 1e15f)) {
        scientific[e] = 'E';
        return scientific;
    }

    // Plain decimals: lay the same digits out around the point, padding with zeros. (Fixed to_chars
    // would write every digit of the exact value of large floats: 1e14f as "100000000376832".)
    int exponent = parseInt(std::string_view(scientific).substr(e + 1)).value_or(0);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (isDigit(scientific[i])) digits += scientific[i];
    }
    std::string text = std::signbit(value) ? "-" : "";
    if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    }
    return text;
}

std::optional<int> parseInt(std::string_view text) {
    text = trimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;

    // The magnitude may reach 2^31 for the most negative value; stop as soon as it passes that.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : static_cast<long long>(std::numeric_limits<int>::max());
    long long magnitude = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace engine
