/*
 * Translates between bot styles and their command-line names through one table, so both directions
 * agree.
 */
#include "app/autoplay/bot_style.h"

#include <utility>

namespace commando::autoplay {

namespace {
constexpr std::pair<BotStyle, std::string_view> styles[] = {
    {BotStyle::Skilled, "skilled"}, {BotStyle::Passive, "passive"}, {BotStyle::Rush, "rush"}};
}  // namespace

// The match is exact, including case: "Rush" gives none.
std::optional<BotStyle> styleNamed(std::string_view name) {
    for (const auto& [style, named] : styles)
        if (named == name) return style;
    return std::nullopt;
}

std::string_view styleName(BotStyle style) {
    for (const auto& [each, named] : styles)
        if (each == style) return named;
    return "skilled";
}

}  // namespace commando::autoplay
