// What an enemy decides at each thought: keep watch, notice, fight from cover in bursts, flank,
// chase, search and calm down. Every ray cast of the AI happens here, at thoughts only.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "kit/shooter/ally_health.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/patrol_route.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/sound_cue.h"
#include "kit/shooter/visual_events.h"

namespace kit {

namespace {

constexpr float arriveDistance = 0.6f;  // metres from a place that count as there
constexpr float degreesToRadians = 3.14159265f / 180.0f;

engine::Vector3 flat(engine::Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

void EnemyCharacter::think() {
    const float elapsed = thinkInterval > 0 ? thinkInterval : engine::Time::deltaTime();
    PlayerHealth* player = target.get();
    // No one left to fight (the player dead or gone, the mission over): it holds its fire and stands.
    if (ceaseFire_ || !player || player->dead() || player->spared() || !player->gameObject().activeInHierarchy()) {
        burstLeft_ = 0;
        stand();
        if (state_ != EnemyState::Idle) state_ = EnemyState::Alerted;
        return;
    }
    const engine::Vector3 playerAt = player->transform().position();
    const bool seen = sees(playerAt, player);
    if (seen) {
        const double now = engine::Time::timePrecise();
        // The player's speed from two sights in a row.
        if (lastSeenAt_ >= 0 && now - lastSeenAt_ > 0 && now - lastSeenAt_ <= 2.5 * elapsed)
            playerSpeed_ = engine::distance(flat(playerAt), flat(lastSeenPlace_)) / static_cast<float>(now - lastSeenAt_);
        else
            playerSpeed_ = 0;
        lastSeenAt_ = now;
        lastSeenPlace_ = playerAt;
    }
    if (state_ == EnemyState::Idle || state_ == EnemyState::Returning) {
        if (seen) {
            notice(playerAt, false);
        } else {
            if (state_ == EnemyState::Idle) keepWatch(elapsed);
            else if (goHome()) state_ = EnemyState::Idle;
            return;
        }
    }
    hunt(*player, seen, elapsed);
}

void EnemyCharacter::keepWatch(float elapsed) {
    PatrolRoute* walked = routeUsable_ && canMove() ? route.get() : nullptr;
    if (!walked) {
        // At its post: it turns to look to one side, ahead, the other side, ahead.
        stand();
        watchClock_ += elapsed;
        if (lookAroundAngle != 0 && lookAroundSeconds > 0 && watchClock_ >= lookAroundSeconds) {
            watchClock_ = 0;
            static constexpr float turns[] = {0, 1, 0, -1};
            lookStep_ = (lookStep_ + 1) % 4;
            transform().setLocalRotation(postRotation_ *
                                    engine::Quaternion::angleAxis(turns[lookStep_] * lookAroundAngle, engine::Vector3::up()));
        }
        return;
    }
    if (watchClock_ > 0) {  // pausing at a point
        watchClock_ -= elapsed;
        stand();
        return;
    }
    if (walkTo(walked->point(routePoint_), patrolSpeed)) {
        routePoint_ = walked->next(routePoint_, routeForward_);
        watchClock_ = walked->pauseSeconds;
        face(walked->point(routePoint_));
    }
}

bool EnemyCharacter::goHome() {
    if (PatrolRoute* walked = routeUsable_ && canMove() ? route.get() : nullptr) return walkTo(walked->point(routePoint_), patrolSpeed);
    if (!walkTo(post(), patrolSpeed)) return false;
    transform().setLocalRotation(postRotation_);
    watchClock_ = 0;
    lookStep_ = 0;
    return true;
}

void EnemyCharacter::hunt(PlayerHealth& player, bool seen, float elapsed) {
    const engine::Vector3 playerAt = player.transform().position();
    if (seen) {
        unseenFor_ = 0;
        everSaw_ = true;
        told_ = false;
        lastKnown_ = playerAt;
    } else {
        unseenFor_ += elapsed;
        aimedFor_ = 0;
        if (told_) lastKnown_ = playerAt;
    }
    if (state_ == EnemyState::Alerted) {
        // The reaction: it stands and turns to what it noticed.
        stand();
        face(lastKnown_);
        if (alertedFor_ < alertTime) return;
        state_ = EnemyState::Chasing;
    }
    if (unseenFor_ >= calmSeconds) {
        calmDown();
        return;
    }
    const engine::Vector3 from = transform().position();
    const float range = flat(playerAt - from).magnitude();
    // The player out of its fire's reach: an ally within range is shot instead.
    if (!seen || range > attackRange) {
        if (AllyHealth* ally = allyInRange(from, from + engine::Vector3::up() * eyeHeight)) {
            const engine::Vector3 at = ally->transform().position();
            state_ = EnemyState::Attacking;
            stand();
            face(at);
            if (readyToFire()) {
                fire(at + engine::Vector3::up() * 0.2f);
                ally->damage(damage);
            }
            return;
        }
    }
    if (seen) {
        fight(player, range, elapsed);
        return;
    }
    burstLeft_ = 0;
    if (!canMove()) {
        stand();
        face(lastKnown_);
        state_ = EnemyState::Searching;
        return;
    }
    if (state_ == EnemyState::InCover) {
        // On its way to cover it keeps going; there it waits for the player to show again, then
        // works round to the side.
        if (!atCover_) {
            if (!walkTo(cover_, moveSpeed)) return;
            atCover_ = true;
        }
        if (unseenFor_ < coverSeconds) {
            stand();
            face(lastKnown_);
            return;
        }
        atCover_ = coverSought_ = false;
        startFlank();
    }
    if (state_ == EnemyState::Flanking) {
        if (!walkTo(flankPoint_, moveSpeed)) return;
        flanked_ = true;
        state_ = EnemyState::Chasing;
    }
    if (state_ == EnemyState::Searching) {
        searchAround(elapsed);
        return;
    }
    state_ = EnemyState::Chasing;
    if (walkTo(lastKnown_, moveSpeed)) {
        state_ = EnemyState::Searching;
        searchFor_ = 0;
        searchPoint_ = lastKnown_;
    }
}

void EnemyCharacter::startFlank() {
    if (flanked_ || !everSaw_) return;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 towards = flat(lastKnown_ - from);
    if (towards.sqrMagnitude() < 0.01f) return;
    // To one side of the player's last place, drawn at random.
    const engine::Vector3 side = engine::cross(engine::Vector3::up(), towards.normalized());
    const float sign = engine::Random::current().value() < 0.5f ? 1.0f : -1.0f;
    flankPoint_ = lastKnown_ + side * (sign * flankDistance) - towards.normalized() * (flankDistance * 0.5f);
    flankPoint_.y = from.y;
    state_ = EnemyState::Flanking;
}

void EnemyCharacter::fight(PlayerHealth& player, float range, float elapsed) {
    const engine::Vector3 playerAt = player.transform().position();
    if (range > attackRange) {
        burstLeft_ = 0;
        aimedFor_ = 0;
        atCover_ = coverSought_ = false;
        face(playerAt);
        if (!canMove()) {
            stand();
            state_ = EnemyState::Alerted;
            return;
        }
        state_ = EnemyState::Chasing;
        walkTo(playerAt, moveSpeed);
        return;
    }
    if (canMove() && useCover && !coverSought_) {
        coverSought_ = true;
        if (findCover(player, cover_)) {
            state_ = EnemyState::InCover;
            atCover_ = false;
        }
    }
    if (state_ == EnemyState::InCover && !atCover_) {
        // It runs for cover without firing.
        if (!walkTo(cover_, moveSpeed)) return;
        atCover_ = true;
    }
    if (state_ != EnemyState::InCover) state_ = EnemyState::Attacking;
    stand();
    face(playerAt);
    aimedFor_ += elapsed;
    if (!readyToFire()) return;
    const float chance = hitChance(range, playerSpeed_, aimedFor_);
    const bool hit = engine::Random::current().value() < chance;
    engine::Vector3 end = playerAt + engine::Vector3::up() * 0.2f;
    if (!hit) {
        // A miss passes beside the player, a little to either side.
        const engine::Vector3 side = engine::cross(engine::Vector3::up(), flat(playerAt - transform().position()).normalized());
        end = end + side * engine::Random::current().range(-1.5f, 1.5f) + engine::Vector3::up() * 0.6f;
    }
    fire(end);
    if (!hit) return;
    ++shotsHit_;
    player.damage(damage, transform().position() + engine::Vector3::up() * eyeHeight);
}

void EnemyCharacter::searchAround(float elapsed) {
    searchFor_ += elapsed;
    if (searchFor_ >= searchSeconds) {
        calmDown();
        return;
    }
    if (!walkTo(searchPoint_, patrolSpeed)) return;
    // Another look a few steps away from the last place.
    engine::Random& draw = engine::Random::current();
    searchPoint_ = lastKnown_ + engine::Vector3{draw.range(-searchRadius, searchRadius), 0, draw.range(-searchRadius, searchRadius)};
    searchPoint_.y = transform().position().y;
}

void EnemyCharacter::calmDown() {
    told_ = everSaw_ = false;
    coverSought_ = atCover_ = flanked_ = false;
    burstLeft_ = 0;
    aimedFor_ = unseenFor_ = 0;
    if (routeUsable_ && canMove())
        if (PatrolRoute* walked = route.get()) routePoint_ = walked->nearest(transform().position());
    state_ = EnemyState::Returning;
    if (goHome()) state_ = EnemyState::Idle;
}

float EnemyCharacter::hitChance(float distance, float playerSpeed, float aimedFor) const {
    float chance = accuracy;
    if (halfAccuracyRange > 0) chance *= halfAccuracyRange / (halfAccuracyRange + std::max(distance, 0.0f));
    if (movingPenaltySpeed > 0) chance *= 1 - movingPenalty * std::clamp(playerSpeed / movingPenaltySpeed, 0.0f, 1.0f);
    const float aimed = aimSeconds > 0 ? std::clamp(aimedFor / aimSeconds, 0.0f, 1.0f) : 1.0f;
    chance *= 1 + aimBonus * aimed;
    return std::isnan(chance) ? 0.0f : std::clamp(chance, 0.0f, 1.0f);
}

bool EnemyCharacter::sees(engine::Vector3 point, const engine::Component* aimedAt) const {
    const engine::Vector3 eye = transform().position() + engine::Vector3::up() * eyeHeight;
    const float range = engine::distance(point, eye);
    if (range > sightRange) return false;
    const engine::Vector3 towards = flat(point - eye);
    if (range > nearSenseRange && sightAngle < 360 && towards.magnitude() > 0.01f) {
        // Unaware it looks where it faces; hunting it keeps its eyes on the last place it knows of,
        // also while it runs another way.
        engine::Vector3 facing = flat(transform().forward()).normalized();
        const engine::Vector3 watched = flat(lastKnown_ - transform().position());
        if (state_ != EnemyState::Idle && state_ != EnemyState::Returning && watched.magnitude() > 0.5f)
            facing = watched.normalized();
        if (engine::dot(facing, towards.normalized()) < std::cos(0.5f * sightAngle * degreesToRadians)) return false;
    }
    return clearLine(eye, point, aimedAt);
}

bool EnemyCharacter::findCover(const PlayerHealth& player, engine::Vector3& cover) const {
    if (!(coverRadius > 0)) return false;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 playerAt = player.transform().position();
    const engine::Vector3 ahead = flat(playerAt - from).normalized();
    if (ahead.sqrMagnitude() == 0) return false;
    // Rings of places round it, nearest first: a place within its fire's reach of the player that it
    // can run to in a straight line, where a solid hides it crouching (at coverHeight) and it can
    // still fire standing (at its eyes).
    static constexpr float rings[] = {0.35f, 0.7f, 1.0f};
    for (int ring = 0; ring < 3; ++ring) {
        const float reach = coverRadius * rings[ring];
        for (int i = 0; i < 8; ++i) {
            const float degrees = 45.0f * static_cast<float>(i) + 22.5f * static_cast<float>(ring);
            const engine::Vector3 way = engine::Quaternion::angleAxis(degrees, engine::Vector3::up()) * ahead;
            const engine::Vector3 spot = from + way * reach;
            // Cover out of its fire's reach is no place to fight from.
            if (flat(playerAt - spot).magnitude() > attackRange) continue;
            engine::RaycastHit hit;
            if (engine::Physics::raycast(from + engine::Vector3::up() * (eyeHeight * 0.5f), way, reach + 0.5f, obstacleMask, hit))
                continue;
            if (clearLine(spot + engine::Vector3::up() * coverHeight, playerAt, &player)) continue;
            if (!clearLine(spot + engine::Vector3::up() * eyeHeight, playerAt, &player)) continue;
            cover = spot;
            return true;
        }
    }
    return false;
}

bool EnemyCharacter::walkTo(engine::Vector3 place, float speed) {
    const engine::Vector3 towards = flat(place - transform().position());
    const float left = towards.magnitude();
    if (left <= arriveDistance || !canMove()) {
        stand();
        return true;
    }
    // Never past the place within one thought.
    const float interval = thinkInterval > 0 ? thinkInterval : 0.1f;
    steer(towards, std::min(speed, left / interval));
    // Stuck, with every way blocked: as far as it gets.
    return velocity_.sqrMagnitude() == 0;
}

void EnemyCharacter::stand() { velocity_ = {}; }

void EnemyCharacter::face(engine::Vector3 place) {
    const engine::Vector3 towards = flat(place - transform().position());
    if (towards.magnitude() > 0.01f) transform().setRotation(engine::Quaternion::lookRotation(towards.normalized()));
}

bool EnemyCharacter::clearLine(engine::Vector3 eye, engine::Vector3 to, const engine::Component* aimedAt) const {
    const engine::Vector3 line = to - eye;
    const float length = line.magnitude();
    if (!(length > 0)) return true;
    const engine::Vector3 way = line / length;
    // Other soldiers are neither cover nor walls: the line goes on past them (a few at most).
    engine::Vector3 from = eye;
    float left = length;
    for (int passed = 0; passed < 4; ++passed) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(from, way, left, obstacleMask, hit) || hit.distance >= left - 1.0f) return true;
        const engine::GameObject* struck = hit.gameObject();
        if (aimedAt) {
            // What was struck belongs to the aimed-at character: its own object, a part below or above it.
            const engine::GameObject* aimed = &aimedAt->gameObject();
            for (const engine::GameObject* o = struck; o; o = o->parent())
                if (o == aimed) return true;
            for (const engine::GameObject* o = aimed; o; o = o->parent())
                if (o == struck) return true;
        }
        if (!struck || !struck->getComponentInParent<EnemyCharacter>()) return false;
        const float step = hit.distance + 0.01f;
        from = from + way * step;
        left -= step;
    }
    return false;
}

AllyHealth* EnemyCharacter::allyInRange(engine::Vector3 from, engine::Vector3 eye) const {
    for (const engine::Ref<AllyHealth>& kept : allies_) {
        AllyHealth* ally = kept.get();
        if (!ally || ally->dead() || !ally->gameObject().activeInHierarchy()) continue;
        const engine::Vector3 at = ally->transform().position();
        if (flat(at - from).magnitude() <= attackRange && clearLine(eye, at, ally)) return ally;
    }
    return nullptr;
}

bool EnemyCharacter::readyToFire() {
    // Shots come at thoughts: a cooldown that ends within a hair of this one counts as over.
    if (ceaseFire_ || fireCooldown_ > 1e-3f || !(fireRate > 0)) return false;
    const float between = 1.0f / fireRate;
    if (burstShots > 0) {
        if (burstLeft_ <= 0) burstLeft_ = burstShots;
        --burstLeft_;
        // The last shot of a burst is followed by the pause.
        fireCooldown_ += burstLeft_ > 0 ? between : std::max(burstPause, between);
    } else {
        fireCooldown_ += between;
    }
    if (fireCooldown_ < 0) fireCooldown_ = between;
    return true;
}

void EnemyCharacter::fire(engine::Vector3 end) {
    playCue(gameObject(), shotSound);
    const double now = engine::Time::timePrecise();
    // Comrades within earshot that keep watch come to see what the firing is about (told at most
    // every two seconds of a fight).
    if (EnemyRegistry* roll = registry.get(); roll && (lastCallAt_ < 0 || now - lastCallAt_ >= 2)) {
        lastCallAt_ = now;
        for (EnemyCharacter* other : roll->characters())
            if (other != this) other->hearGunfire(transform().position());
    }
    lastShotAt_ = now;
    ++shotsFired_;
    // The rifle's flash a little ahead of the chest, the bullet ending where it goes.
    const engine::Vector3 muzzle =
        transform().position() + engine::Vector3::up() * (eyeHeight * 0.85f) + transform().forward() * 0.6f;
    VisualEvents::current().shot(muzzle, end, damage, false);
}

void EnemyCharacter::steer(engine::Vector3 towards, float speed) {
    const engine::Vector3 wanted = towards.normalized();
    if (wanted.sqrMagnitude() == 0) {
        velocity_ = {};
        return;
    }
    // The first free direction of: straight on, then ever wider turns to either side.
    static constexpr float turns[] = {0, 45, -45, 90, -90, 135, -135};
    const engine::Vector3 origin = transform().position() + engine::Vector3::up() * (eyeHeight * 0.5f);
    for (float degrees : turns) {
        const engine::Vector3 direction = engine::Quaternion::angleAxis(degrees, engine::Vector3::up()) * wanted;
        engine::RaycastHit hit;
        if (engine::Physics::raycast(origin, direction, stepAhead, obstacleMask, hit)) continue;
        velocity_ = direction * speed;
        transform().setRotation(engine::Quaternion::lookRotation(direction));
        return;
    }
    velocity_ = {};
}

}  // namespace kit
