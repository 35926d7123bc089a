/*
 * Asks the scene loader for the menu scene both at start and after OK, through the same private
 * method. Accept and Ok form two steps: the first only changes the buttons, the second stores the
 * acceptance.
 */
#include "frontend/privacy_policy.h"

#include "engine/services/stored_settings.h"
#include "frontend/configured_address.h"
#include "frontend/pressable.h"
#include "kit/scene_loader/scene_loader.h"
#include "progress/stored_keys.h"

namespace commando {

namespace {
constexpr const char* menuScene = "Store";
}  // namespace

void PrivacyPolicy::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, okButton);
    COMMANDO_FIELD(fields, acceptButton);
    COMMANDO_FIELD(fields, bgs);
    fields.addOperation("Accept", [this] { Accept(); });
    fields.addOperation("Ok", [this] { Ok(); });
    fields.addOperation("readPrivacyPolicy", [this] { readPrivacyPolicy(); });
}

void PrivacyPolicy::onStarted() {
    bgs->setActive(true);
    // No wait for the panel and no look at an earlier acceptance: the menu is asked for every time.
    showPrivacyPolicy();
}

void PrivacyPolicy::showPrivacyPolicy() {
    // Without a scene loader to be found, nothing is loaded and nothing is logged here.
    if (kit::SceneLoader* loader = kit::SceneLoader::find()) loader->loadScene(menuScene);
}

// Stores nothing yet: it shows OK and moves both press and pulse from the accept button to it.
void PrivacyPolicy::Accept() {
    okButton->setActive(true);
    setPressable(*acceptButton, false, "PrivacyPolicy.Accept");
    setPressable(*okButton, true, "PrivacyPolicy.Accept");
}

void PrivacyPolicy::Ok() {
    engine::Prefs::setInt(stored::privacypolicy, 1);
    showPrivacyPolicy();
}

void PrivacyPolicy::readPrivacyPolicy() { openConfiguredAddress("privacyPolicyAddress"); }

}  // namespace commando
