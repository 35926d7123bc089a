#pragma once

#include <string_view>

#include "engine/ui/text.h"

namespace commando {

// Keeps a coin display on the stored "Coins": when the number it shows (after any leading blanks)
// is not the stored balance, it is rewritten as prefix followed by the balance. A display that
// already shows the balance is left as it is, whatever its prefix.
void followStoredCoins(engine::Text& coins, std::string_view prefix = "");

}  // namespace commando
