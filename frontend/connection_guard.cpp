/*
 * Repeats a connection check from the component's start and switches between normal play and a
 * frozen game with the popup shown. CheckInternet enters the frozen state. Retry leaves it only
 * once the device is online, while Exit leaves it regardless and loads the "Store" scene. Both set
 * the time scale back to 1, without which game time, and the check that runs on it, would stand
 * still.
 */
#include "frontend/connection_guard.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "kit/ads/ad_sdk.h"
#include "progress/run_counters.h"
#include "progress/stored_keys.h"

namespace commando {

namespace {
constexpr float checkSeconds = 2.0f;

bool online() { return engine::App::current().application().internetReachable(); }
}  // namespace

void nointernet::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, popup);
    // Listed by name so that the scene's data can refer to these operations.
    fields.addOperation("Retry", [this] { Retry(); });
    fields.addOperation("Exit", [this] { Exit(); });
}

void nointernet::onStarted() {
    // Scaled game time: while the popup holds the game frozen no further checks fire.
    invoke([this] { CheckInternet(); }, checkSeconds, checkSeconds);
}

void nointernet::CheckInternet() {
    // Outside active play an offline device is ignored, so the popup does not interrupt other
    // states.
    if (!missionInPlay() || online()) return;
    engine::Time::setScale(0);
    popup->setActive(true);
}

void nointernet::Retry() {
    // Still offline: the popup stays up and the game stays frozen, ready for another try.
    if (!online()) return;
    engine::Time::setScale(1);
    popup->setActive(false);
    kit::AdSdk::current().loadAd();
}

void nointernet::Exit() {
    popup->setActive(false);
    engine::Prefs::setInt(stored::skip, 0);
    engine::Prefs::setInt(stored::AfterLevelComplete, 1);
    engine::Time::setScale(1);
    engine::AudioListener::setVolume(0);
    engine::loadScene("Store");
}

}  // namespace commando
