/*
 * Chooses the first menu screen when the scene starts, runs the rewarded-video offer and turns the
 * sparkles. The start-up choice reads two stored flags and clears the one it acts on, so a
 * hand-over from another scene counts once. The offer goes from ShowAd through AdCallbackhandler
 * to claimReward, and the amount passes between the last two as the text of rewardAmountTxt. Coins
 * are stored only in claimReward, not when the video ends.
 */
#include "store/free_coins_reward.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "frontend/sound_choice.h"
#include "kit/ads/ad_sdk.h"
#include "progress/stored_keys.h"
#include "store/gun_store_look.h"

namespace commando {

using engine::Prefs;

namespace {
// Kept as text because it goes straight into the label, from which claimReward parses it back.
constexpr const char* rewardAmountText = "100";
}  // namespace

void FreeCoinsRewardVideo::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, speed);
    COMMANDO_FIELD(fields, spark1);
    COMMANDO_FIELD(fields, spark2);
    COMMANDO_FIELD(fields, spark3);
    COMMANDO_FIELD(fields, spark4);
    COMMANDO_FIELD(fields, spark5);
    COMMANDO_FIELD(fields, spark6);
    COMMANDO_FIELD(fields, spark7);
    COMMANDO_FIELD(fields, spark8);
    COMMANDO_FIELD(fields, packagesPanel);
    COMMANDO_FIELD(fields, Guns);
    COMMANDO_FIELD(fields, mainMenuPanel);
    COMMANDO_FIELD(fields, gunSelectionPanel);
    COMMANDO_FIELD(fields, gunSelectionPanelCamera);
    engine::addMaterialField(fields, "_defaultSkyBox", _defaultSkyBox);
    COMMANDO_FIELD(fields, _rewardVideoNotReadyPanel);
    COMMANDO_FIELD(fields, rewardClaimPanel);
    COMMANDO_FIELD(fields, rewardAmountTxt);
    COMMANDO_FIELD(fields, coinsTextMainMenu);
    COMMANDO_FIELD(fields, coinsTextGunSelection);
    COMMANDO_FIELD(fields, coinsTextLevelSelection);
    COMMANDO_FIELD(fields, clickSound);
    COMMANDO_FIELD(fields, levelSelectionPanel);
    fields.addOperation<std::string>("ShowAd", [this](std::string v) { ShowAd(std::move(v)); });
    fields.addOperation("claimReward", [this] { claimReward(); });
    fields.addOperation("crossRewardeVideoNotReadyPanel", [this] { crossRewardeVideoNotReadyPanel(); });
    fields.addOperation("crossPackagesPanel", [this] { crossPackagesPanel(); });
    fields.addOperation("Rate", [this] { Rate(); });
    fields.addOperation("StorePanelSettings", [this] { StorePanelSettings(); });
}

void FreeCoinsRewardVideo::onStarted() {
    // Leaving a mission silences the game; the menu plays at the player's own choice.
    applySoundChoice();
    engine::logInfo("FreeCoinsRewardVideo start Method");
    // This flag is tested first: when both flags are 1 the gun store opens, and OpenLevelSelection
    // keeps its value for a later start.
    if (Prefs::getInt(stored::AfterLevelComplete) != 1) {
        if (Prefs::getInt(stored::OpenLevelSelection) == 1) {
            openLevelSelection();
            return;
        }
        mainMenuPanel->setActive(true);
        return;
    }
    // Back from a mission: straight to the gun store, once.
    Guns->setActive(true);
    gunSelectionPanelCamera->setActive(true);
    gunSelectionPanel->setActive(true);
    StorePanelSettings();
    Prefs::setInt(stored::AfterLevelComplete, 0);
}

// The flag is cleared before the panel is checked, so a scene without levelSelectionPanel logs its
// error once per hand-over and not at each later start.
void FreeCoinsRewardVideo::openLevelSelection() {
    // Handed over by the swipe store's Proceed: the mission selection, once, as the gun store's
    // Select would open it.
    Prefs::setInt(stored::OpenLevelSelection, 0);
    if (!levelSelectionPanel) {
        engine::logError("FreeCoinsRewardVideo on " + name() +
                         ": levelSelectionPanel is not set; the scene opens on the main menu");
        mainMenuPanel->setActive(true);
        return;
    }
    Guns->setActive(true);
    StorePanelSettings();
    levelSelectionPanel->setActive(true);
}

void FreeCoinsRewardVideo::update() {
    // Scaling by the frame's duration keeps the turn independent of the frame rate: at speed 2.5 a
    // frame of 0.02 seconds turns each sparkle by 0.05 degrees.
    const float degrees = engine::Time::deltaTime() * speed;
    for (const engine::Ref<engine::GameObject>* spark : {&spark1, &spark2, &spark3, &spark4, &spark5, &spark6,
                                                         &spark7, &spark8}) {
        // A sparkle that is not set is skipped, so a scene may fill fewer than eight.
        if (engine::GameObject* image = spark->get()) image->transform().rotate({0, 0, degrees});
    }
}

void FreeCoinsRewardVideo::ShowAd(std::string zone) {
    (void)zone;
    kit::AdSdk& sdk = kit::AdSdk::current();
    // No video to show: the player is told so instead of waiting for nothing.
    if (!sdk.rewardedVideoReady()) {
        _rewardVideoNotReadyPanel->setActive(true);
        return;
    }
    // The callback belongs to this component: once it is gone the outcome is dropped.
    sdk.setRewardCallback(*this, [this](bool earned) {
        guard("AdCallbackhandler", [this, earned] { AdCallbackhandler(earned); });
    });
    // The callback is registered before the video is shown, so the outcome already has a receiver.
    sdk.showRewardedVideo();
}

void FreeCoinsRewardVideo::AdCallbackhandler(bool show) {
    // Without an earned reward the panels stay as they are and there is nothing to claim.
    if (!show) return;
    rewardClaimPanel->setActive(true);
    rewardAmountTxt->text = rewardAmountText;
    packagesPanel->setActive(false);
}

// Both panels are closed before the amount is parsed, so an unreadable amount still closes the
// offer and only the coins are left out.
void FreeCoinsRewardVideo::claimReward() {
    clickSound->play();
    rewardClaimPanel->setActive(false);
    if (packagesPanel->activeSelf()) packagesPanel->setActive(false);
    // A reward is a whole number of 0 or more: a negative one would take coins away.
    std::optional<int> amount = engine::parseInt(rewardAmountTxt->text);
    // "100" passes as 100 and "0" passes but adds nothing, while "-5" or a word stops here before
    // the balance is touched.
    if (!amount || *amount < 0) {
        engine::logError("FreeCoinsRewardVideo on " + name() + ": the reward amount rewardAmountTxt reads \"" +
                         rewardAmountTxt->text + "\", not a whole number of 0 or more; no coins are added");
        return;
    }
    Prefs::addInt(stored::Coins, *amount);
    // The balance is read back from the settings after the addition, so the three labels show the
    // stored value and not a separate sum.
    coinsTextMainMenu->text = engine::decimal(Prefs::getInt(stored::Coins));
    coinsTextGunSelection->text = coinsTextMainMenu->text;
    coinsTextLevelSelection->text = coinsTextMainMenu->text;
}

void FreeCoinsRewardVideo::crossRewardeVideoNotReadyPanel() {
    clickSound->play();
    _rewardVideoNotReadyPanel->setActive(false);
}

void FreeCoinsRewardVideo::crossPackagesPanel() {
    clickSound->play();
    packagesPanel->setActive(false);
}

void FreeCoinsRewardVideo::Rate() {
    engine::Application& application = engine::App::current().application();
    // The two parts are joined without a separator, so the configured base address must end
    // exactly where the package identifier begins.
    application.openAddress(application.configuration().get("storePageBaseAddress") +
                            application.packageIdentifier());
}

void FreeCoinsRewardVideo::StorePanelSettings() { applyGunStoreLook(_defaultSkyBox); }

}  // namespace commando
