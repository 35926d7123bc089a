#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "services/daily_reward_day.h"
#include "services/daily_rewards.h"

namespace commando {

// The daily-reward screen, on the object of DailyRewards: the list of days, the claim button, the
// panel with the reward just received, and the countdown to the next one.
class DailyRewardsInterface : public engine::Component {
    ENGINE_COMPONENT(DailyRewardsInterface)
public:
    engine::Ref<engine::Text> TotalCoinsMainMenu;
    engine::Ref<engine::Text> TotalCoinsGunSelectionPanel;
    engine::Ref<engine::Text> TotalCoinsSelectionPanel;
    engine::Ref<engine::GameObject> canvas;
    engine::Template dailyRewardEntryTemplate;  // one list entry, carrying a DailyRewardUI
    bool isDebug = false;
    engine::Ref<engine::GameObject> panelDebug;
    engine::Ref<engine::Button> buttonAdvanceDay;  // the test buttons are optional
    engine::Ref<engine::Button> buttonAdvanceHour;
    engine::Ref<engine::Button> buttonReset;
    engine::Ref<engine::Button> buttonReloadScene;
    engine::Ref<engine::GameObject> panelReward;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Button> buttonCloseReward;
    engine::Ref<engine::Image> imageReward;
    engine::Ref<engine::Button> buttonClaim;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Button> buttonCloseWindow;
    engine::Ref<engine::Text> textTimeDue;
    engine::Ref<engine::GridLayout> dailyRewardsGroup;
    engine::Ref<engine::ScrollView> scrollRect;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onStarted() override;
    void update() override;

    void UpdateUI();
    // Scrolls the list to the day after the last claimed one.
    void SnapToReward();
    void CheckTimeDifference();
    void OnClaimPrize(int day);
    void OnInitialize(bool error, std::string message);

    bool readyToClaimNow() const { return readyToClaim; }
    const std::vector<engine::Ref<DailyRewardUI>>& entries() const { return dailyRewardsUI; }

private:
    void bindButtons();

    bool readyToClaim = false;
    std::vector<engine::Ref<DailyRewardUI>> dailyRewardsUI;
    engine::Ref<DailyRewards> dailyRewards;
};

}  // namespace commando
