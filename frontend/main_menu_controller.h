#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace commando {

// The main menu of the menu scene: its buttons float over the live hut seen through the flythrough
// camera. It leads to the gun store, switches the sound, opens the more, packages and exit panels
// and the configured web and store pages. Its set-up runs each time its object becomes active.
class MainMenuController : public engine::Component {
    ENGINE_COMPONENT(MainMenuController)
public:
    engine::Ref<engine::GameObject> privacyPolicy;
    engine::Ref<engine::GameObject> leaveToReadPrivacyPolicy;
    engine::Ref<engine::GameObject> topBarBlack;
    engine::Ref<engine::GameObject> bottomBar;
    engine::Ref<engine::GameObject> HutEnvironment;
    std::shared_ptr<engine::Material> _mainMenuSkyBox;
    engine::Ref<engine::GameObject> _liveMenuCamera;
    engine::Ref<engine::GameObject> flythroughManager;
    engine::Ref<engine::GameObject> gunselectionCamera;
    engine::Ref<engine::AudioSource> clickSound;
    engine::Ref<engine::GameObject> packagesPanel;
    engine::Ref<engine::GameObject> morePanel;
    engine::Ref<engine::GameObject> guns;
    engine::Ref<engine::GameObject> store;
    engine::Ref<engine::Toggle> btnSound;
    engine::Ref<engine::GameObject> ExitPanel;
    engine::Ref<engine::Text> coinsText;
    engine::Color newCol;  // the fog colour LiveMenuSettings parsed

    void listFields(engine::FieldList& fields) override;
    // The first-start defaults, once per device.
    void onCreated() override;
    // The live menu, each time the menu becomes active.
    void onEnabled() override;
    void onStarted() override;
    // Holding Z wipes every stored setting; the coin text follows the stored balance.
    void update() override;

    void Play();
    void ToggleSound();
    void Exit();
    void ExitYes();
    void ExitNo();
    void RateUs();
    void Rate();
    void More();
    void morePanelActive();
    void crossMorePanel();
    void MoreLink(std::string link);
    void customAd();
    void openInWebBrowser();
    void readPrivacyPolicy();
    void notWanToReadPolicy();
    void packagePanel();
    void crossPackagesPanel();
    void freeCoins();
    void buttonClick();
    // The live menu's look: green-grey fog, its skybox and a warm ambient light.
    void LiveMenuSettings();
};

}  // namespace commando
