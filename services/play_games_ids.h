#pragma once

#include <string>

namespace commando {

// The identifiers under which the game's achievements and leaderboard are registered with the
// play-games service. They are configuration: each reads the running app's configured value.
class GPGSIds {
public:
    GPGSIds() = delete;

    static std::string achievement_purchase_a_rifle();
    static std::string achievement_head_shoot();
    static std::string leaderboard_brastok();
};

}  // namespace commando
