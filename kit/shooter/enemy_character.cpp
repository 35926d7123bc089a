/*
 * Carries an enemy from frame to frame: its start and placement, what it hears and suffers, and
 * its death, while think() takes the decisions. update() runs the clocks, calls think() when a
 * thought is due, then moves the body by the velocity_ that thought left behind. Hits, shots heard
 * and deaths seen all pass through notice(), which wakes an unaware enemy or gives a hunting one a
 * new lead. state_ ties these together, and Dead is final: damage, notices and thoughts all stop
 * at it.
 */
#include "kit/shooter/enemy_character.h"

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/core/world.h"
#include "engine/ui/widget_fields.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "kit/shooter/ally_health.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/patrol_route.h"
#include "kit/shooter/placement_check.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/sound_cue.h"
#include "kit/shooter/visual_events.h"

namespace kit {

std::string_view stateName(EnemyState state) {
    switch (state) {
        case EnemyState::Idle: return "Idle";
        case EnemyState::Alerted: return "Alerted";
        case EnemyState::Chasing: return "Chasing";
        case EnemyState::Attacking: return "Attacking";
        case EnemyState::Dead: return "Dead";
        case EnemyState::InCover: return "InCover";
        case EnemyState::Flanking: return "Flanking";
        case EnemyState::Searching: return "Searching";
        case EnemyState::Returning: return "Returning";
    }
    // Reached only with a value outside the enumeration, as the switch names every state.
    return "Idle";
}

void EnemyCharacter::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, hitPoints);
    COMMANDO_FIELD(fields, sightRange);
    COMMANDO_FIELD(fields, sightAngle);
    COMMANDO_FIELD(fields, nearSenseRange);
    COMMANDO_FIELD(fields, hearingRadius);
    COMMANDO_FIELD(fields, alertTime);
    COMMANDO_FIELD(fields, route);
    COMMANDO_FIELD(fields, patrolSpeed);
    COMMANDO_FIELD(fields, lookAroundAngle);
    COMMANDO_FIELD(fields, lookAroundSeconds);
    COMMANDO_FIELD(fields, holdPosition);
    COMMANDO_FIELD(fields, attackRange);
    COMMANDO_FIELD(fields, moveSpeed);
    COMMANDO_FIELD(fields, fireRate);
    COMMANDO_FIELD(fields, burstShots);
    COMMANDO_FIELD(fields, burstPause);
    COMMANDO_FIELD(fields, damage);
    COMMANDO_FIELD(fields, accuracy);
    COMMANDO_FIELD(fields, halfAccuracyRange);
    COMMANDO_FIELD(fields, movingPenalty);
    COMMANDO_FIELD(fields, movingPenaltySpeed);
    COMMANDO_FIELD(fields, aimBonus);
    COMMANDO_FIELD(fields, aimSeconds);
    COMMANDO_FIELD(fields, useCover);
    COMMANDO_FIELD(fields, coverRadius);
    COMMANDO_FIELD(fields, coverHeight);
    COMMANDO_FIELD(fields, coverSeconds);
    COMMANDO_FIELD(fields, flankDistance);
    COMMANDO_FIELD(fields, searchSeconds);
    COMMANDO_FIELD(fields, searchRadius);
    COMMANDO_FIELD(fields, calmSeconds);
    COMMANDO_FIELD(fields, clearSightDistance);
    COMMANDO_FIELD(fields, thinkInterval);
    COMMANDO_FIELD(fields, stepAhead);
    COMMANDO_FIELD(fields, eyeHeight);
    COMMANDO_FIELD(fields, fallSeconds);
    COMMANDO_FIELD(fields, obstacleMask);
    engine::addClipField(fields, "shotSound", shotSound);
    engine::addClipField(fields, "alertSound", alertSound);
    engine::addClipField(fields, "deathSound", deathSound);
    COMMANDO_FIELD(fields, target);
    COMMANDO_FIELD(fields, registry);
    // The lambdas capture this and read the member when called, so they show current values but
    // must not be called once the enemy is gone.
    fields.addReadOnly("state", [this] { return std::string(stateName(state_)); });
    engine::addComputed<float>(fields, "fallen", [this] { return fallen_; });
    fields.addReadOnly("misplaced", [this] { return std::string(misplaced_ ? "true" : "false"); });
    engine::addComputed<engine::Vector3>(fields, "post", [this] { return post(); });
    engine::addComputed<engine::Vector3>(fields, "lastKnownPlace", [this] { return lastKnown_; });
    engine::addComputed<int>(fields, "shotsFired", [this] { return shotsFired_; });
    engine::addComputed<int>(fields, "shotsHit", [this] { return shotsHit_; });
}

void EnemyCharacter::onEnabled() {
    if (!target) {
        if (engine::GameObject* player = engine::findWithTag("Player"))
            target = player->getComponentInChildren<PlayerHealth>(true);
    }
    thinkClock_ = 0;  // the first thought comes with the next update
    // Rebuilt at each enabling; an ally that appears later is unknown to this enemy until it is
    // enabled again.
    allies_.clear();
    for (AllyHealth* ally : engine::World::current().findObjectsOfType<AllyHealth>(true)) allies_.emplace_back(*ally);
    registerWithRegistry();
}

void EnemyCharacter::onStarted() {
    // The post is where the level design (or a spawner) put it; every collider of the scene is in
    // place by now, so this is where the placement is judged.
    post_ = transform().localPosition();
    postRotation_ = transform().localRotation();
    started_ = true;
    checkPlacement();
}

engine::Vector3 EnemyCharacter::post() const {
    const engine::GameObject* parent = gameObject().parent();
    return parent ? parent->transform().transformPoint(post_) : post_;
}

// Stops at the first fault, so at most one line comes back: boxedIn() is asked only about a place
// that passed standingFault().
std::vector<std::string> EnemyCharacter::placementFaults() const {
    const engine::Vector3 feet = transform().position();
    if (const std::string fault = standingFault(gameObject(), feet); !fault.empty())
        return {where() + ".post: " + fault};
    if (boxedIn(gameObject(), feet + engine::Vector3::up() * eyeHeight, clearSightDistance))
        return {where() + ".post: no line of sight anywhere, a solid within " + engine::shortestFloat(clearSightDistance) +
                " m all round"};
    return {};
}

// Having no route is no fault, but a route that is set and unusable is. Either kind of fault sets
// misplaced_, which makes canMove() false and so keeps the enemy from walking.
void EnemyCharacter::checkPlacement() {
    const std::vector<std::string> faults = placementFaults();
    for (const std::string& fault : faults) engine::logError(fault);
    routeUsable_ = false;
    bool routeFault = false;
    if (PatrolRoute* walked = route.get()) {
        routeUsable_ = walked->usable();
        routeFault = !routeUsable_;
        if (routeUsable_) routePoint_ = walked->nearest(post());
    }
    // Placed badly, it keeps its post whatever happens.
    misplaced_ = !faults.empty() || routeFault;
}

void EnemyCharacter::registerWithRegistry() {
    // A dead enemy that is enabled again must not count among the living.
    if (dead()) return;
    if (!registry) registry = engine::findObjectOfType<EnemyRegistry>(true);
    if (registry) registry->add(*this);
}

void EnemyCharacter::onDisabled() {
    if (registry) registry->remove(*this);
}

// The negated test also turns away NaN, which would otherwise stay in hitPoints for good. With 20
// points left, a hit of 15 leaves 5 and alerts the enemy; a further hit of 5 leaves 0, which
// kills.
bool EnemyCharacter::takeDamage(float amount) {
    if (dead() || !(amount > 0)) return false;
    hitPoints -= amount;
    if (hitPoints > 0) {
        lastHitAt_ = engine::Time::timePrecise();
        alert();
        return false;
    }
    die();
    return true;
}

// Passing told as true makes hunt() follow the player's real position at each thought until the
// enemy sees the player or calms down. With no player known, its own place stands in.
void EnemyCharacter::alert() {
    PlayerHealth* player = target.get();
    notice(player ? player->transform().position() : transform().position(), true);
}

void EnemyCharacter::alertTo(engine::Vector3 place) { notice(place, false); }

// Height is ignored: a shot 20 m straight above is at distance 0.
bool EnemyCharacter::withinHearing(engine::Vector3 place) const {
    engine::Vector3 flat = place - transform().position();
    flat.y = 0;
    return flat.magnitude() <= hearingRadius;
}

// Unlike hearGunfire(), this also reaches an enemy already hunting, for which the shot may be a
// fresh lead.
void EnemyCharacter::hearShot(engine::Vector3 place) {
    if (!dead() && withinHearing(place)) alertTo(place);
}

void EnemyCharacter::hearGunfire(engine::Vector3 place) {
    if ((state_ == EnemyState::Idle || state_ == EnemyState::Returning) && withinHearing(place)) alertTo(place);
}

void EnemyCharacter::notice(engine::Vector3 place, bool told) {
    if (dead()) return;
    if (told) told_ = true;
    // Already hunting: a new lead, unless it has the player in sight.
    if (state_ != EnemyState::Idle && state_ != EnemyState::Returning) {
        // unseenFor_ is 0 both with the player in sight and just after noticing; everSaw_ tells
        // the two apart, so a lead never replaces a place the enemy is looking at.
        if (unseenFor_ > 0 || !everSaw_) {
            lastKnown_ = place;
            searchFor_ = 0;
            flanked_ = false;
            // Searching would go on wandering to the old search point; Chasing walks to the new
            // place first.
            if (state_ == EnemyState::Searching) state_ = EnemyState::Chasing;
        }
        return;
    }
    // A new hunt starts from clean counters. Leftovers from the last one could cut the reaction
    // time short, or make it calm down early.
    state_ = EnemyState::Alerted;
    alertedFor_ = 0;
    lastKnown_ = place;
    unseenFor_ = 0;
    aimedFor_ = 0;
    everSaw_ = false;
    coverSought_ = atCover_ = flanked_ = false;
    searchFor_ = 0;
    burstLeft_ = 0;
    velocity_ = {};
    playCue(gameObject(), alertSound);
}

void EnemyCharacter::die() {
    hitPoints = std::min(hitPoints, 0.0f);
    // Set before the registry and the neighbours are told, so that dead() already holds for
    // whatever they call back.
    state_ = EnemyState::Dead;
    velocity_ = {};
    standing_ = transform().rotation();
    fallen_ = 0;
    // The body no longer stops shots or blocks the way of the living.
    switchOffColliders(gameObject());
    playCue(gameObject(), deathSound);
    EnemyRegistry* r = registry.get();
    if (r) r->died(*this);
    tellNeighboursOfDeath();
}

void EnemyCharacter::tellNeighboursOfDeath() {
    EnemyRegistry* r = registry.get();
    if (!r) return;
    // Those who see the body fall go to see; they look for whoever shot from there.
    const engine::Vector3 body = transform().position() + engine::Vector3::up() * 1.0f;
    // Each neighbour judges by its own sight range, cone and line to the body. One that has the
    // player in view keeps its present lead, because notice() ignores the new place.
    for (EnemyCharacter* other : r->characters())
        if (other != this && !other->dead() && other->sees(body)) other->alertTo(body);
}

void EnemyCharacter::switchOffColliders(engine::GameObject& object) {
    for (engine::Collider* c : object.getComponents<engine::Collider>()) c->setEnabled(false);
    const std::vector<engine::GameObject*> children = object.children();
    for (engine::GameObject* child : children) switchOffColliders(*child);
}

void EnemyCharacter::update() {
    if (dead()) {
        if (fallen_ < 1) fall(engine::Time::deltaTime());
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The small overshoot below zero is kept, as readyToFire() adds the next wait to it: at 2
    // shots per second, -0.02 becomes 0.48 and the rhythm holds. Counting stops there, so a long
    // quiet spell saves up no extra shots.
    if (fireCooldown_ > 0) fireCooldown_ -= dt;
    if (state_ == EnemyState::Alerted) alertedFor_ += dt;
    thinkClock_ -= dt;
    if (thinkClock_ <= 0) {
        // Carries the overshoot into the next wait: with an interval of 0.1, a clock at -0.03 goes
        // to 0.07.
        thinkClock_ += thinkInterval > 0 ? thinkInterval : dt;
        // After a frame longer than the interval, missed thoughts are dropped, not caught up. With
        // an interval of 0 the clock stays at 0 and it thinks every frame.
        if (thinkClock_ <= 0) thinkClock_ = thinkInterval;
        think();
    }
    // Comes after think(), so a new decision moves the body in the same frame.
    if (velocity_.sqrMagnitude() > 0) transform().translate(velocity_ * dt);
}

void EnemyCharacter::fall(float dt) {
    fallen_ = fallSeconds > 0 ? std::min(fallen_ + dt / fallSeconds, 1.0f) : 1.0f;
    // Slow at first, then faster, as a body that topples: the angle grows with the square of time.
    const float tipped = 90.0f * fallen_ * fallen_;
    // Turned from the rotation it died in, not from the last frame's, so no error builds up. With
    // fallSeconds 0.6, after 0.3 s fallen_ is 0.5 and the tilt 22.5 degrees.
    transform().setRotation(standing_ * engine::Quaternion::angleAxis(-tipped, engine::Vector3::right()));
}

}  // namespace kit
