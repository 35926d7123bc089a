#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace commando {

// The gun store: browse four guns and two props, buy them with "Coins" or unlock them with rewarded
// videos, and pick the gun for the next mission ("EquipeItem"). Store indices 0 to 3 are guns, 4 the
// grenade and 5 the first-aid kit.
class GunSelection : public engine::Component {
    ENGINE_COMPONENT(GunSelection)
public:
    std::shared_ptr<engine::Material> _defaultSkyBox;
    engine::Ref<engine::Image> itemCharacteristicImage;
    std::string grenadeCharacteristricImage;  // picture names shown in itemCharacteristicImage
    std::string healthCharacteristicImage;
    std::string gunsCharacteristics;
    engine::Ref<engine::GameObject> grenadeData;
    engine::Ref<engine::GameObject> topBarBlack;
    engine::Ref<engine::GameObject> healthKitData;
    engine::Ref<engine::AudioSource> clickSound;
    engine::Ref<engine::GameObject> packagesPanel;
    engine::Ref<engine::GameObject> guns;
    engine::Ref<engine::GameObject> gunselectionCamera;
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> levelSelectionPanel;
    std::vector<int> weaponOrder{4, 3, 6, 7};
    std::vector<engine::Ref<engine::GameObject>> _guns;  // one model per item: the catalogue's size
    std::vector<std::string> gunNames{"MP5", "SHOTGUN", "M4", "SNIPER", "GRENADE", "FIRST AID"};
    std::vector<std::string> gunsAndPropsDescriptions{
        "Quick, Fast and Lethal.. Good for close Combats.",
        "Powerfull, Lethal, High Damge To Opponent Targets.",
        "Quick with more Ammo and More Weapon Range.",
        "For Long Distance Targets and High Damage.",
        "Good for Destroying multiple targets.",
        "Heals You To Maximize Your Strenght.",
    };
    std::vector<int> _pricesGUN;
    std::vector<engine::Ref<engine::GameObject>> _itemCharacteristics;
    engine::Ref<engine::GameObject> _leftButton;
    engine::Ref<engine::GameObject> _rightButton;
    engine::Ref<engine::GameObject> _notEnoughPanel;
    engine::Ref<engine::GameObject> _select;
    engine::Ref<engine::GameObject> _buy;
    engine::Ref<engine::GameObject> _priceButton;  // its child 1 carries the price text
    engine::Ref<engine::Text> _coins;
    engine::Ref<engine::Text> _gernadeCount;
    engine::Ref<engine::Text> _healthCount;
    engine::Ref<engine::Text> _gunNames;
    engine::Ref<engine::Text> _gunsAndPropsDescription;  // its object also carries a typewriter
    int _current = 0;
    int _coinsCash = 0;
    engine::Ref<engine::GameObject> tutorialLoading;
    engine::Ref<engine::Text> Ad;  // its parent object is the watch-ad button
    engine::Ref<engine::Text> Ad1;
    engine::Ref<engine::GameObject> Or;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
    void onStarted() override;
    void lateUpdate() override;

    void right();
    void left();
    void buy();
    void exitNotEnough();
    void back();
    void select();
    void OnAd();
    void SniperAdLink();
    void packagePanel();
    void crossPackagesPanel();
    void crossCoinsPackagesPanel();
    void buttonClicked();
    void buttonClick();
    void StorePanelSettings();

private:
    // The rewarded video's outcome, for the item shown when it arrives: show is true when earned.
    void Reward(bool show);
    engine::Sequence wait();

    int itemCount() const { return static_cast<int>(_guns.size()); }
    void click();
    void showCoins();
    // The videos still to watch for the item: its counter, or all it needs when there is none.
    int videosLeft(int item) const;
    void hideWatchAdOffer();
    void showWatchAdOffer(int item);
    void showPrice(int item);
    void showOwned();
    void offerDisplay(int item);
    void showCount(engine::Ref<engine::Text>& text, std::string_view key);
    // Whether every list the step reads holds the item; otherwise an error line naming the step.
    bool itemExists(int item, std::string_view step) const;
    bool browseTo(int from, int to, std::string_view step);
};

}  // namespace commando
