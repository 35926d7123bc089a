#include "gameplay/game_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/stored_settings.h"
#include "frontend/sound_choice.h"
#include "kit/ads/ad_sdk.h"
#include "progress/stored_keys.h"
#include "services/ad_placement.h"

namespace commando {

using engine::Prefs;

void gameManager::Pause() {
    activate(_pause, true);
    for (auto* o : {&_crossHair, &_ammo, &_pauseButton, &_enemyCount, &_controlsCanvas}) activate(*o, false);
    pauseWait_ = startSequence(pausewait());
}

engine::Sequence gameManager::pausewait() {
    co_await engine::seconds(0.2f);
    engine::Time::setScale(0);
    AdsScript::ShowAdOnLevelCompleteOrPause();
}

void gameManager::Resume() {
    // A resume within the pause's 0.2 s cancels the freeze still to come.
    pauseWait_.stop();
    activate(_pause, false);
    for (auto* o : {&_crossHair, &_ammo, &_pauseButton, &_enemyCount, &_controlsCanvas}) activate(*o, true);
    engine::Time::setScale(1);
    // The player's own sound choice, not always on.
    engine::AudioListener::setVolume(Prefs::getInt(stored::Sound) == 1 ? 1.0f : 0.0f);
}

void gameManager::requestLeaveAd() {
    kit::AdSdk& sdk = kit::AdSdk::current();
    if (engine::Time::scale() != 0) {
        engine::logInfo("Reward");
        // Nothing is granted for this video: the slot is emptied first.
        sdk.setRewardCallback(*this, nullptr);
        sdk.showRewardedVideo();
    } else {
        engine::logInfo("Inter");
        sdk.showInterstitial(AdsScript::Intert);
    }
}

void gameManager::Retry() {
    activate(FakeLoading, true);
    startSequence(J());
}

engine::Sequence gameManager::J() {
    co_await engine::endOfFrame();
    requestLeaveAd();
    co_await engine::realSeconds(1);
    Prefs::setInt(stored::skip, 1);
    engine::Time::setScale(1);
    applySoundChoice();  // the retried mission plays at the player's own choice
    engine::loadScene(engine::activeScene().name());
}

void gameManager::Menu() {
    activate(FakeLoading, true);
    startSequence(K());
}

engine::Sequence gameManager::K() {
    co_await engine::endOfFrame();
    requestLeaveAd();
    co_await engine::realSeconds(1);
    Prefs::setInt(stored::skip, 0);
    Prefs::setInt(stored::AfterLevelComplete, 1);
    engine::Time::setScale(1);
    engine::AudioListener::setVolume(0);
    engine::loadScene("Store");
}

// The next mission is reached through the menu scene: the same way out as Menu, into the gun store,
// whose Select opens the mission selection on the first mission not yet completed (the one this
// win just unlocked).
void gameManager::Next() { Menu(); }

}  // namespace commando
