#pragma once

#include <string_view>

// The stored settings' keys the shooter kit reads and writes itself (the game's table in
// progress/stored_keys.h takes them from here).
namespace kit::stored {

inline constexpr std::string_view swapedGun = "swapedGun";  // int: the weapon-list slot switched to last
inline constexpr std::string_view LevelNumber = "LevelNumber";  // int: the mission number within its scene

}  // namespace kit::stored
