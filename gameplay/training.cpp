/*
 * Holds the training side of gameManager: placing and arming the player, switching the scene's
 * objects over to the range, and leaving early for the store. The stored EquipeItem slot decides
 * which gun is handed out, and the stored tutorial flag is set to 1 on a skip.
 */
#include "gameplay/game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "kit/shooter/weapon_list.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

namespace {
constexpr int tutorialBullets = 150;
}  // namespace

void gameManager::ConfigureTutorialPlayer() {
    _fpsmain->transform().setPosition(tutorialPosition->transform().position());
    _fpsmain->transform().setRotation(tutorialPosition->transform().rotation());
    const int slot = Prefs::getInt(stored::EquipeItem);
    // The slot is validated before weapon() is asked for it. An invalid slot and a slot without a
    // weapon both end in the error branch, where no weapon is changed but the crosshair still
    // comes on.
    if (kit::Weapon* weapon = _weaponList->validSlot(slot) ? _weaponList->weapon(slot) : nullptr) {
        _weaponList->startingSlot = slot;
        weapon->owned = true;
        weapon->selectableInCycle = true;
        weapon->setAmmunition(tutorialBullets);
    } else {
        engine::logError("gameManager: stored EquipeItem " + engine::decimal(slot) + " is no weapon slot");
    }
    activate(_crossHair, true);
    engine::logInfo("Equiped Gun Item Index---->>: " + engine::decimal(slot));
}

void gameManager::startTraining() {
    activate(hutEnvironmentLight, false);
    activate(_controlsCanvas, true);
    activate(_pauseButton, false);
    activate(_miniMap, false);
    for (auto* o : {&tutorialEnvironment, &fireIndicator, &ironSightIndicator, &switchWeaponIndicator,
                    &healthbarIndicator, &trainingDetails, &_enemyCount, &_ammo})
        activate(*o, true);
}

void gameManager::skipTutorial() {
    activate(skipTutorialButton, false);
    activate(skipTutorialPanel, true);
    startSequence(skipLoadingWait());
    // Stored at once, not after the wait in skipLoadingWait, so the flag is already set when the
    // store loads.
    Prefs::setInt(stored::tutorial, 1);
}

engine::Sequence gameManager::skipLoadingWait() {
    co_await engine::seconds(0.3f);
    engine::loadScene("Store");
}

// A missing audio source is passed over silently here.
void gameManager::buttonClick() {
    if (Prefs::getInt(stored::Sound) != 1) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->play();
}

}  // namespace commando
