/*
 * Turns an HTML colour text into a Color with float channels. A leading "#" sends the text to the
 * hex parser, and anything else is looked up in a fixed table of names. Either path leaves its
 * result in an optional, and the caller's color is written only after one of them has succeeded.
 * White space is not trimmed, so " red" is refused.
 */
#include "engine/text/html_color.h"

#include <array>
#include <cstdint>
#include <optional>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;  // 0xRRGGBB, fully opaque
};

// Keep the size equal to the number of entries: a spare one would have an empty name, which an
// empty text would match.
constexpr std::array<NamedColor, 22> namedColors{{
    {"red", 0xFF0000},     {"cyan", 0x00FFFF},    {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},   {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"black", 0x000000},   {"orange", 0xFFA500},  {"brown", 0xA52A2A},   {"maroon", 0x800000},
    {"green", 0x008000},   {"olive", 0x808000},   {"navy", 0x000080},    {"teal", 0x008080},
    {"aqua", 0x00FFFF},    {"magenta", 0xFF00FF},
}};

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds ASCII letters only, so the result does not depend on the locale.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

float channel(int byte) { return static_cast<float>(byte) / 255.0f; }

// "#" followed by 3, 4, 6 or 8 hex digits.
std::optional<Color> parseHex(std::string_view digits) {
    std::size_t size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8) return std::nullopt;
    bool shortForm = size <= 4;
    std::size_t perChannel = shortForm ? 1 : 2;

    // Alpha starts at 255, so forms with three channels come out opaque.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i * perChannel < size; ++i) {
        auto high = hexDigit(digits[i * perChannel]);
        // In the short form the one digit serves as both halves: "F80" gives 255, 8 * 16 + 8 = 136
        // and 0.
        auto low = shortForm ? high : hexDigit(digits[i * perChannel + 1]);
        if (!high || !low) return std::nullopt;
        bytes[i] = *high * 16 + *low;  // a short-form digit counts twice: "F" is 0xFF
    }
    return Color{channel(bytes[0]), channel(bytes[1]), channel(bytes[2]), channel(bytes[3])};
}

}  // namespace

bool parseHtmlColor(std::string_view text, Color& color) {
    std::optional<Color> parsed;
    if (!text.empty() && text.front() == '#') {
        parsed = parseHex(text.substr(1));
    } else {
        for (const NamedColor& named : namedColors) {
            if (sameNameIgnoringCase(text, named.name)) {
                // Each byte is shifted down and masked: orange, 0xFFA500, gives 255, 165 and 0
                // before the division by 255.
                parsed = Color{channel(static_cast<int>(named.rgb >> 16) & 0xFF),
                               channel(static_cast<int>(named.rgb >> 8) & 0xFF),
                               channel(static_cast<int>(named.rgb) & 0xFF), 1.0f};
                break;
            }
        }
    }
    if (!parsed) return false;
    color = *parsed;
    return true;
}

}  // namespace engine
