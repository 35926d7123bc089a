/*
 * Runs the menu by switching scene objects on and off and by reading and writing stored settings.
 * Activation brings the sound toggle in line with the stored choice and, unless the player returns
 * from a mission, sets up the live background and its render settings. Buttons reach the methods
 * through the operations bound in listFields. Play ends by switching off the menu's own object, so
 * the next activation goes through onEnabled again. What must outlive the scene, such as sound,
 * coins and the first-start mark, is kept in the stored settings and not in the fields.
 */
#include "frontend/main_menu_controller.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "engine/text/html_color.h"
#include "frontend/coins_text.h"
#include "frontend/configured_address.h"
#include "frontend/sound_choice.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

namespace {
// Red 5E, green 7A, blue 65 and alpha FF in hexadecimal are 94, 122, 101 and 255, so the fog is
// opaque with green the strongest part.
constexpr const char* liveMenuFogColor = "#5E7A65FF";
constexpr float liveMenuFogDensity = 0.013f;
constexpr engine::Color liveMenuAmbientSky{0.9338f, 0.8165f, 0.6591f, 1.0f};

// Checks the object's own flag first, so an object already switched on gets no second setActive
// call.
void activateIfInactive(const engine::Ref<engine::GameObject>& object) {
    if (!object->activeSelf()) object->setActive(true);
}
}  // namespace

// The string names are independent of the C++ names: renaming a method leaves its operation
// reachable under the old string until that is changed too. The lambdas capture this, so they must
// not be called once the component is gone.
void MainMenuController::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, privacyPolicy);
    COMMANDO_FIELD(fields, leaveToReadPrivacyPolicy);
    COMMANDO_FIELD(fields, topBarBlack);
    COMMANDO_FIELD(fields, bottomBar);
    COMMANDO_FIELD(fields, HutEnvironment);
    engine::addMaterialField(fields, "_mainMenuSkyBox", _mainMenuSkyBox);
    COMMANDO_FIELD(fields, _liveMenuCamera);
    COMMANDO_FIELD(fields, flythroughManager);
    COMMANDO_FIELD(fields, gunselectionCamera);
    COMMANDO_FIELD(fields, clickSound);
    COMMANDO_FIELD(fields, packagesPanel);
    COMMANDO_FIELD(fields, morePanel);
    COMMANDO_FIELD(fields, guns);
    COMMANDO_FIELD(fields, store);
    COMMANDO_FIELD(fields, btnSound);
    COMMANDO_FIELD(fields, ExitPanel);
    COMMANDO_FIELD(fields, coinsText);
    COMMANDO_FIELD(fields, newCol);
    fields.addOperation("Play", [this] { Play(); });
    fields.addOperation("ToggleSound", [this] { ToggleSound(); });
    fields.addOperation("Exit", [this] { Exit(); });
    fields.addOperation("ExitYes", [this] { ExitYes(); });
    fields.addOperation("ExitNo", [this] { ExitNo(); });
    fields.addOperation("RateUs", [this] { RateUs(); });
    fields.addOperation("Rate", [this] { Rate(); });
    fields.addOperation("More", [this] { More(); });
    fields.addOperation("morePanelActive", [this] { morePanelActive(); });
    fields.addOperation("crossMorePanel", [this] { crossMorePanel(); });
    // The one operation here that carries an argument: the text is moved on to MoreLink as the
    // address to open.
    fields.addOperation<std::string>("MoreLink", [this](std::string v) { MoreLink(std::move(v)); });
    fields.addOperation("customAd", [this] { customAd(); });
    fields.addOperation("openInWebBrowser", [this] { openInWebBrowser(); });
    fields.addOperation("readPrivacyPolicy", [this] { readPrivacyPolicy(); });
    fields.addOperation("notWanToReadPolicy", [this] { notWanToReadPolicy(); });
    fields.addOperation("packagePanel", [this] { packagePanel(); });
    fields.addOperation("crossPackagesPanel", [this] { crossPackagesPanel(); });
    fields.addOperation("freeCoins", [this] { freeCoins(); });
    fields.addOperation("buttonClick", [this] { buttonClick(); });
    fields.addOperation("LiveMenuSettings", [this] { LiveMenuSettings(); });
}

// Any value but 0 under First ends the method at once, so a later start keeps the sound choice the
// player has made.
void MainMenuController::onCreated() {
    if (Prefs::getInt(stored::First) != 0) return;
    // The very first start on this device: sound on.
    engine::AudioListener::setVolume(1);
    Prefs::setInt(stored::Sound, 1);
    btnSound->setIsOn(true);
    // Written after the defaults, so the mark is set only once the sound setting and the toggle
    // are in place.
    Prefs::setInt(stored::First, 1);
}

void MainMenuController::onEnabled() {
    // The toggle shows the stored choice, not the scene's default.
    btnSound->setIsOn(soundChosenOn());
    // Stands before the mission check below, so the two bars also appear when the player comes
    // back from a mission with the tutorial value still 0.
    if (Prefs::getInt(stored::tutorial) == 0) {
        topBarBlack->setActive(true);
        bottomBar->setActive(true);
    }
    // Back from a mission the scene opens on the gun store: the live menu stays off.
    if (Prefs::getInt(stored::AfterLevelComplete) != 0) return;
    activateIfInactive(_liveMenuCamera);
    activateIfInactive(flythroughManager);
    activateIfInactive(HutEnvironment);
    // Reverses what Play switched on. Without this the gun selection camera would stay active
    // beside the live menu camera.
    gunselectionCamera->setActive(false);
    LiveMenuSettings();
}

void MainMenuController::onStarted() {
    Prefs::setInt(stored::skip, 1);
    coinsText->text = engine::decimal(Prefs::getInt(stored::Coins));
}

void MainMenuController::update() {
    // A purchase or a reward elsewhere in the scene changes the balance: the menu follows it.
    followStoredCoins(*coinsText);
    if (!engine::Input::getKey(engine::Key::Z)) return;
    Prefs::deleteAll();
    engine::logInfo("Deleted all user pref..");
}

// Writes to the current render settings, which are shared and not owned by the menu, so the look
// stays until other code changes it.
void MainMenuController::LiveMenuSettings() {
    engine::RenderSettings& look = engine::RenderSettings::current();
    look.fog = true;
    look.fogMode = engine::FogMode::ExponentialSquared;
    look.fogDensity = liveMenuFogDensity;
    // The parsed colour passes through newCol and is used only on success; a text that does not
    // parse leaves the fog colour as it was.
    if (engine::parseHtmlColor(liveMenuFogColor, newCol)) look.fogColor = newCol;
    look.skybox = _mainMenuSkyBox;
    look.ambientSkyColor = liveMenuAmbientSky;
}

// Hands over from the live menu to the gun store. onEnabled later restores the cameras, the
// flythrough and the hut, but it does not switch guns or store off again.
void MainMenuController::Play() {
    buttonClick();
    guns->setActive(true);
    gunselectionCamera->setActive(true);
    HutEnvironment->setActive(false);
    _liveMenuCamera->setActive(false);
    flythroughManager->setActive(false);
    store->setActive(true);
    // Comes last, after the store side is active and the live view is off.
    gameObject().setActive(false);
}

// Takes the toggle's present state as the player's choice, then stores it and sets the volume
// together, so both stay in step.
void MainMenuController::ToggleSound() {
    if (btnSound->isOn()) {
        Prefs::setInt(stored::Sound, 1);
        // The volume goes up before the click is played, so the click can be heard; the off branch
        // plays none.
        engine::AudioListener::setVolume(1);
        buttonClick();
    } else {
        Prefs::setInt(stored::Sound, 0);
        engine::AudioListener::setVolume(0);
    }
}

void MainMenuController::Exit() {
    buttonClick();
    ExitPanel->setActive(true);
}

void MainMenuController::ExitYes() {
    buttonClick();
    engine::App::current().application().quit();
}

void MainMenuController::ExitNo() {
    buttonClick();
    ExitPanel->setActive(false);
}

void MainMenuController::RateUs() {
    openConfiguredAddress("rateUsAddress");
    ExitPanel->setActive(false);
}

void MainMenuController::Rate() { buttonClick(); }

// The panel and the privacy policy object are shown as a pair; crossMorePanel and openInWebBrowser
// hide them as a pair too.
void MainMenuController::More() {
    buttonClick();
    morePanel->setActive(true);
    privacyPolicy->setActive(true);
}

void MainMenuController::morePanelActive() { More(); }

void MainMenuController::crossMorePanel() {
    buttonClick();
    morePanel->setActive(false);
    // Closes the question about leaving as well, so no part of the group stays behind, whichever
    // one was showing.
    leaveToReadPrivacyPolicy->setActive(false);
    privacyPolicy->setActive(false);
}

// The address comes from the caller, while the rating, promotion and policy pages are looked up by
// a configuration key.
void MainMenuController::MoreLink(std::string link) {
    buttonClick();
    engine::App::current().application().openAddress(link);
}

void MainMenuController::customAd() { openConfiguredAddress("crossPromotionAddress"); }

// Opens no page itself: it replaces the panel with the question whether to leave.
// readPrivacyPolicy then opens the address, and notWanToReadPolicy just closes the question
// without bringing the panel back.
void MainMenuController::openInWebBrowser() {
    leaveToReadPrivacyPolicy->setActive(true);
    morePanel->setActive(false);
    privacyPolicy->setActive(false);
}

void MainMenuController::readPrivacyPolicy() {
    openConfiguredAddress("privacyPolicyAddress");
    leaveToReadPrivacyPolicy->setActive(false);
    privacyPolicy->setActive(false);
}

void MainMenuController::notWanToReadPolicy() { leaveToReadPrivacyPolicy->setActive(false); }

void MainMenuController::packagePanel() {
    buttonClick();
    packagesPanel->setActive(true);
}

void MainMenuController::crossPackagesPanel() {
    buttonClick();
    packagesPanel->setActive(false);
}

void MainMenuController::freeCoins() { buttonClick(); }

// Played whatever "Sound" says: the listener volume decides whether it is heard.
void MainMenuController::buttonClick() { clickSound->play(); }

}  // namespace commando
