#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/daily_reward_prize.h"
#include "services/daily_reward_state.h"

namespace commando {

// One day of the daily-reward list: its day number, its reward and whether it can be claimed.
class DailyRewardUI : public engine::Component {
    ENGINE_COMPONENT(DailyRewardUI)
public:
    bool showRewardName = false;  // the amount is followed by the unit
    engine::Ref<engine::Text> textDay;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Image> imageRewardBackground;
    engine::Ref<engine::Image> imageReward;
    engine::Color colorClaim = engine::Color::white();
    int day = 0;  // 1 to the number of days
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_AVAILABLE;

    void listFields(engine::FieldList& fields) override;

    // Shows the day and its reward.
    void Initialize();
    // Shows the state: available and claimed days take colorClaim.
    void Refresh();
};

}  // namespace commando
