/*
 * Turns kill events into the run counters, the HUD's kill text and the kill marker, and looks
 * after healing and the rate-us panel. Kills reach the counters through the kit events that
 * answerKit() subscribes to; a head shot also raises IsHeadshot, which stays up until wait() picks
 * the marker image and clears it. Hit-point changes flow from the player's component through
 * showHitPoints() to the bar. Health kits are counted in the stored settings, not in a field, so
 * every use reads and writes them there.
 */
#include "gameplay/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/shooter_events.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

// The kit tells of kills; the run counters are kept here.
void gameManager::answerKit() {
    kit::ShooterEvents& events = kit::ShooterEvents::current();
    events.onEnemyDied(*this, [this](kit::EnemyCharacter&) {
        guard("OnDeath", [] {
            // The count goes up before OnDeath() runs, because OnDeath() only prints deathCount
            // and would otherwise show the previous number.
            deathCount = engine::saturatingIncrement(deathCount);
            OnDeath();
        });
    });
    events.onHeadShotKill(*this, [](kit::EnemyCharacter&) {
        headSots = engine::saturatingIncrement(headSots);
        IsHeadshot = true;
    });
    answer("showRateUsPanel", [this](const engine::Value&) { showRateUsPanel(); });
}

// The HUD's bar shows the player's hit points over their maximum after every change.
void gameManager::followPlayerHitPoints() {
    kit::PlayerHealth* player = _fpsCharacter ? _fpsCharacter->getComponentInChildren<kit::PlayerHealth>(true) : nullptr;
    if (!player) {
        engine::logError(where() + "._fpsCharacter carries no player hit points: the health bar stays as it is");
        return;
    }
    // The handler holds a reference it can test rather than the bare pointer, so a change reported
    // after the player's component is gone draws nothing.
    engine::Ref<kit::PlayerHealth> watched(*player);
    player->hitPointsChanged.subscribe(*this, "health bar", [this, watched] {
        if (watched) showHitPoints(*watched);
    });
    // The subscription only reports later changes, so the bar is filled once here with the current
    // value.
    guard("health bar", [this, player] { showHitPoints(*player); });
}

void gameManager::showHitPoints(const kit::PlayerHealth& player) {
    engine::GameObject* holder = _health ? _health->child(0) : nullptr;
    engine::Image* bar = holder ? holder->getComponent<engine::Image>() : nullptr;
    if (!bar) throw engine::MissingReference(where() + "._health has no fill image on its first child");
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    bar->setFillAmount(player.maxHitPoints > 0 ? player.hitPoints / player.maxHitPoints : 0.0f);
}

void gameManager::OnDeath() {
    _enemyCountTxt->text = engine::decimal(deathCount) + "/" + engine::decimal(totalEnemy);
}

void gameManager::animateSkull() { startKillMarker(); }

void gameManager::startKillMarker() { startSequence(wait()); }

// The flag is read after the wait, so a head shot reported within 0.1 s of the marker's start
// still selects the head-shot image. Each branch sets both images, which removes whatever the
// previous kill left on.
engine::Sequence gameManager::wait() {
    co_await engine::seconds(0.1f);
    if (IsHeadshot) {
        activate(headShotSkullAnimationImage, true);
        activate(skull, false);
    } else {
        activate(skull, true);
        activate(headShotSkullAnimationImage, false);
    }
    IsHeadshot = false;
}

void gameManager::update() {
    // The first-aid kit from the H key or the touch controls' Heal button, as the HUD's kit button
    // gives it; not while time stands still (pause, failed panel).
    // Only while the kit's button is on the HUD: not over the cut-scene, the briefing or a panel.
    const bool kitShown = _fpsHealthkit && _fpsHealthkit->activeInHierarchy();
    if (kitShown && engine::Time::scale() > 0 &&
        (engine::Input::getKeyDown(engine::Key::H) || engine::Input::getButtonDown("Heal")))
        useHealthKit();
}

void gameManager::useHealthKit() {
    kit::PlayerHealth* player = _fpsCharacter->getComponentInChildren<kit::PlayerHealth>(true);
    if (!player) {
        engine::logError("gameManager: no player hit points on " + _fpsCharacter->name());
        return;
    }
    // At 75 hit points a kit is used, at 76 it is refused; a refusal returns before the stock is
    // touched, so no kit is lost.
    if (player->hitPoints > 75 || Prefs::getInt(stored::Health) <= 0) return;
    engine::logInfo("useHealthKit");
    Prefs::addInt(stored::Health, -1);
    _fpsHealthkitText->text = engine::decimal(Prefs::getInt(stored::Health));
    if (engine::Image* bar = _health->child(0) ? _health->child(0)->getComponent<engine::Image>() : nullptr)
        bar->setFillAmount(100);
    player->setHitPoints(100);
    activate(_healingFX, true);
    startSequence(hideHealingFX());
}

engine::Sequence gameManager::hideHealingFX() {
    co_await engine::seconds(1.5f);
    activate(_healingFX, false);
}

void gameManager::rateUsYesButton() {
    engine::Application& application = engine::App::current().application();
    // The package identifier is appended with no separator, so the configured base address has to
    // end exactly where the identifier begins.
    application.openAddress(application.configuration().get("storePageBaseAddress") + application.packageIdentifier());
    Prefs::setInt(stored::rateUs, 1);
    activate(rateUsPanel, false);
}

void gameManager::rateUsNoButton() {
    activate(rateUsPanel, false);
    Prefs::setInt(stored::rateUs, 0);
}

void gameManager::showRateUsPanel() { activate(rateUsPanel, true); }

}  // namespace commando
