/*
 * Fills the widgets of one entry in the daily-reward list. The owner sets day and reward before
 * Initialize, which writes the texts and the picture, and sets state before Refresh, which paints
 * the background. The field list shows the state by name and reads it back the same way.
 */
#include "services/daily_reward_day.h"

#include <string>

#include "engine/text/format.h"

namespace commando {

namespace {
const char* stateName(DailyRewardState state) {
    switch (state) {
        case DailyRewardState::UNCLAIMED_AVAILABLE: return "UNCLAIMED_AVAILABLE";
        case DailyRewardState::UNCLAIMED_UNAVAILABLE: return "UNCLAIMED_UNAVAILABLE";
        case DailyRewardState::CLAIMED: return "CLAIMED";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // about a new state without a name.
    return "";
}
}  // namespace

void DailyRewardUI::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, showRewardName);
    COMMANDO_FIELD(fields, textDay);
    COMMANDO_FIELD(fields, textReward);
    COMMANDO_FIELD(fields, imageRewardBackground);
    COMMANDO_FIELD(fields, imageReward);
    COMMANDO_FIELD(fields, colorClaim);
    COMMANDO_FIELD(fields, day);
    COMMANDO_FIELD(fields, reward);
    fields.addCustom(
        "state", [this] { return std::string(stateName(state)); },
        [this](std::string_view text) {
            // Compares with the same names the getter gives, so the two directions agree. Unknown
            // text leaves state as it was and reports failure. A new state has to join this list.
            for (DailyRewardState s : {DailyRewardState::UNCLAIMED_AVAILABLE, DailyRewardState::UNCLAIMED_UNAVAILABLE,
                                       DailyRewardState::CLAIMED}) {
                if (text == stateName(s)) {
                    state = s;
                    return true;
                }
            }
            return false;
        });
    fields.addOperation("Initialize", [this] { Initialize(); });
    fields.addOperation("Refresh", [this] { Refresh(); });
}

void DailyRewardUI::Initialize() {
    textDay->text = "Day " + engine::decimal(day);
    // An amount below 1 means a prize without a count, named by its unit alone. With unit "Coins",
    // 0 shows "Coins", and 50 shows "50 Coins" or, without showRewardName, "50".
    if (reward.reward < 1) {
        textReward->text = reward.unit;
    } else if (showRewardName) {
        textReward->text = engine::decimal(reward.reward) + " " + reward.unit;
    } else {
        textReward->text = engine::decimal(reward.reward);
    }
    imageReward->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    if (state == DailyRewardState::UNCLAIMED_AVAILABLE || state == DailyRewardState::CLAIMED)
        imageRewardBackground->color = colorClaim;
}

}  // namespace commando
