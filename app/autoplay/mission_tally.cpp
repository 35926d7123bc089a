#include "app/autoplay/mission_tally.h"

#include "app/autoplay/screen_reader.h"

namespace commando::autoplay {

void MissionTally::look(const ScreenReader& screen, bool inPlay) {
    if (inPlay && !inPlay_) newAttempt();
    inPlay_ = inPlay;
    if (inPlay) played_ = true;
    // Before play (the cut-scene, the briefing) nothing counts.
    if (!played_) return;
    if (const auto points = screen.hitPoints()) {
        // The bar going down is damage; going up (a kit, a new attempt's full bar) is not.
        if (points->first == player_ && points->second < hitPoints_) damage_ += hitPoints_ - points->second;
        player_ = points->first;
        hitPoints_ = points->second;
    }
    for (const SeenGun& gun : screen.guns()) {
        if (!gun.inHand) continue;
        // Rounds gone from the gun in hand are shots (a pickup adds rounds, a switch changes guns).
        if (gun.id == gun_ && gun.ammo < ammo_) {
            shots_ += ammo_ - gun.ammo;
            if (screen.lastShotHit()) ++hits_;
        }
        gun_ = gun.id;
        ammo_ = gun.ammo;
    }
}

void MissionTally::addTo(MissionOutcome& outcome) const {
    outcome.damageTaken += damage_;
    outcome.shotsFired += shots_;
    outcome.hits += hits_;
}

}  // namespace commando::autoplay
