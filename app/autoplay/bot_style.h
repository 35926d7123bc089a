#pragma once

#include <optional>
#include <string_view>

namespace commando::autoplay {

// How the bot plays a mission once the briefing is dismissed.
enum class BotStyle {
    Skilled,  // a good player: finds its way round walls, cover to cover, heals, the right gun, sneaks
    Passive,  // does nothing at all
    Rush,     // runs straight at the objective shooting whatever is ahead, never taking cover
};

// "skilled", "passive", "rush"; none for any other name.
std::optional<BotStyle> styleNamed(std::string_view name);
std::string_view styleName(BotStyle style);

}  // namespace commando::autoplay
