/*
 * Brings a coin label in line with the stored balance, touching its text only when the two differ.
 */
#include "frontend/coins_text.h"

#include <optional>
#include <string>

#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "progress/stored_keys.h"

namespace commando {

void followStoredCoins(engine::Text& coins, std::string_view prefix) {
    const int stored = engine::Prefs::getInt(stored::Coins);
    std::string_view shown = coins.text;
    while (shown.starts_with(' ')) shown.remove_prefix(1);
    const std::optional<int> number = engine::parseInt(shown);
    // Text that yields no number counts as different and is rewritten.
    if (number && *number == stored) return;
    coins.text = std::string(prefix) + engine::decimal(stored);
}

}  // namespace commando
