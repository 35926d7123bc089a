/*
 * Each getter asks the SDK for its identifiers on every call and returns one of them by value, so
 * no copy is kept here.
 */
#include "services/play_games_ids.h"

#include "kit/play_games/play_games_sdk.h"

namespace commando {

std::string GPGSIds::achievement_purchase_a_rifle() {
    return kit::PlayGamesSdk::identifiers().achievement_purchase_a_rifle;
}

std::string GPGSIds::achievement_head_shoot() { return kit::PlayGamesSdk::identifiers().achievement_head_shoot; }

std::string GPGSIds::leaderboard_brastok() { return kit::PlayGamesSdk::identifiers().leaderboard_brastok; }

}  // namespace commando
