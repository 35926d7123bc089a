#pragma once

#include <string>
#include <string_view>

#include "engine/text/format.h"
#include "kit/shooter/stored_keys.h"

// The stored settings' keys: every key the game reads or writes, in one table. Keys are case- and
// space-sensitive and are kept letter for letter as stored on players' devices, old spellings
// included ("GernadeAmmo", "EquipeItem", "swapedGun"); a constant is named as its key, a space
// written as "_". An absent key reads as 0 (an integer) or "" (a text). Use these names, never a
// bare text: a misspelt name does not compile, a misspelt text silently reads 0.
namespace commando::stored {

// Mission progress and flow.
inline constexpr std::string_view tutorial = "tutorial";  // int: 1 once the training was finished or skipped
// int: the chosen mission's number within its gameplay scene (0-4 jungle, 0-2 desert); the shooter
// kit's enemy spawner reads it too, so its spelling lives with the kit.
inline constexpr std::string_view LevelNumber = kit::stored::LevelNumber;
inline constexpr std::string_view Level_Completed = "Level Completed";  // int: missions completed in selection order
inline constexpr std::string_view MissionStart = "MissionStart";  // int: selection number of the last mission started
inline constexpr std::string_view Mode = "Mode";                  // text: "Jungle" or "Desert", the last mission's scene
inline constexpr std::string_view Scene_Number = "Scene Number";  // int: build index chosen on the selection screen
inline constexpr std::string_view Level_Number = "Level Number";  // int: 1-based mission number for the hint text
inline constexpr std::string_view skip = "skip";                  // int: nonzero offers the skip-cut-scene button
// int: 1 when the menu scene is entered from a mission (it opens on the gun store); consumed there.
inline constexpr std::string_view AfterLevelComplete = "AfterLevelComplete";
inline constexpr std::string_view rateUs = "rateUs";                // int: 1 agreed to rate, 0 declined or not asked
inline constexpr std::string_view privacypolicy = "privacypolicy";  // int: 1 once the privacy policy was confirmed
inline constexpr std::string_view First = "First";                  // int: 1 once the first-start defaults were applied
inline constexpr std::string_view Sound = "Sound";                  // int: 1 sound on, 0 sound off
// Ours: int, 1 when the swipe item store's Proceed hands over to the mission selection; consumed by
// the menu scene's start.
inline constexpr std::string_view OpenLevelSelection = "OpenLevelSelection";

// Coins, loadout and props.
inline constexpr std::string_view Coins = "Coins";              // int: the coin balance
inline constexpr std::string_view EquipeItem = "EquipeItem";    // int: weapon-list slot of the gun to equip
inline constexpr std::string_view Health = "Health";            // int: first-aid kits owned
inline constexpr std::string_view GernadeAmmo = "GernadeAmmo";  // int: grenades owned
inline constexpr std::string_view Cash = "Cash";                // int: the swipe item store's own balance
inline constexpr std::string_view CurrentItem = "CurrentItem";  // int: the swipe item store's last equipped item
// int: weapon-list slot the player switched to last; written and read by the shooter kit.
inline constexpr std::string_view swapedGun = kit::stored::swapedGun;

// Keys with an index: the prefix followed by the decimal index, no separator, no leading zeros.
inline constexpr std::string_view GunPrefix = "Gun";
inline constexpr std::string_view GunAdPrefix = "GunAd";
inline constexpr std::string_view BuyItemPrefix = "BuyItem_";
// int: nonzero when the gun of store index n (0-3) is owned ("Gun2").
inline std::string Gun(int n) { return std::string(GunPrefix) + engine::decimal(n); }
// int: rewarded videos still to watch to unlock gun n (1-3), or the number on the watch-ad label of
// a prop (4, 5) ("GunAd5"). The five are created together, keyed on whether "GunAd1" exists.
inline std::string GunAd(int n) { return std::string(GunAdPrefix) + engine::decimal(n); }
// int: 1 when item n of the swipe item store is owned ("BuyItem_0").
inline std::string BuyItem(int n) { return std::string(BuyItemPrefix) + engine::decimal(n); }

// The daily reward.
inline constexpr std::string_view LastReward = "LastReward";          // int: the calendar day claimed last (0: none)
inline constexpr std::string_view LastRewardTime = "LastRewardTime";  // text: the last claim's moment, format "O"
inline constexpr std::string_view DebugTime = "DebugTime";            // int: the clock's test offset in whole hours

}  // namespace commando::stored
