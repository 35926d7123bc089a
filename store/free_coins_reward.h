#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"

namespace commando {

// The free-coins offer of the menu scene: a completed rewarded video opens the reward panel with
// 100 coins, which its claim button adds to "Coins". At the scene's start it also picks the first
// screen: the gun store right after a mission, the mission selection when the swipe store's Proceed
// handed over, the main menu otherwise. The sparkles turn every frame.
class FreeCoinsRewardVideo : public engine::Component {
    ENGINE_COMPONENT(FreeCoinsRewardVideo)
public:
    float speed = 2.5f;  // degrees per second
    engine::Ref<engine::GameObject> spark1;
    engine::Ref<engine::GameObject> spark2;
    engine::Ref<engine::GameObject> spark3;
    engine::Ref<engine::GameObject> spark4;
    engine::Ref<engine::GameObject> spark5;
    engine::Ref<engine::GameObject> spark6;
    engine::Ref<engine::GameObject> spark7;
    engine::Ref<engine::GameObject> spark8;
    engine::Ref<engine::GameObject> packagesPanel;
    engine::Ref<engine::GameObject> Guns;
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::GameObject> gunSelectionPanel;
    engine::Ref<engine::GameObject> gunSelectionPanelCamera;
    std::shared_ptr<engine::Material> _defaultSkyBox;
    engine::Ref<engine::GameObject> _rewardVideoNotReadyPanel;
    engine::Ref<engine::GameObject> rewardClaimPanel;
    engine::Ref<engine::Text> rewardAmountTxt;  // a whole number when the claim button is pressed
    engine::Ref<engine::Text> coinsTextMainMenu;
    engine::Ref<engine::Text> coinsTextGunSelection;
    engine::Ref<engine::Text> coinsTextLevelSelection;
    engine::Ref<engine::AudioSource> clickSound;
    engine::Ref<engine::GameObject> levelSelectionPanel;  // opened when the swipe store hands over

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void update() override;

    // Asks for the rewarded video; the zone is not used.
    void ShowAd(std::string zone);
    // Adds the amount on the reward panel to "Coins" and shows the new balance everywhere.
    void claimReward();
    void crossRewardeVideoNotReadyPanel();
    void crossPackagesPanel();
    // Opens the game's own page in the app store.
    void Rate();
    void StorePanelSettings();

private:
    // The rewarded video's outcome: show is true when the reward was earned.
    void AdCallbackhandler(bool show);
    void openLevelSelection();
};

}  // namespace commando
