/*
 * Builds enemy poses from sines and blends over time, with no stored animation. soldierAction
 * picks one action from an enemy's condition, and soldierPose hands it to a small builder that
 * returns node names with rotations; fire, hit and dying all start from the aim pose. The builders
 * keep nothing between calls, so the same inputs give the same pose. SoldierPoseBook holds the
 * only state: gather refills its map through poseSoldiers and setPose, and poseOf then climbs from
 * a drawn object to its soldier. The map is keyed by object address, so its entries mean something
 * only while those objects live.
 */
#include "app/window/soldier_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/run/app.h"
#include "kit/shooter/enemy_character.h"

namespace commando::window {

namespace {

using std::numbers::pi_v;
// This and kickSeconds each serve twice: soldierAction holds the action that long, and hit or fire
// fades its effect to zero over the same span, so the action ends as the body is back in the aim.
constexpr float hitSeconds = 0.3f;   // a flinch
constexpr float kickSeconds = 0.12f;  // a rifle's kick against the shoulder
constexpr float runAbove = 3.5f;      // metres per second: faster is a run

// Turns about the body's axes: pitch about x (positive tips +Y towards +Z, so a hanging limb swings
// back and a negative one swings it forward), yaw about y, roll about z.
engine::Quaternion pitch(float degrees) { return engine::Quaternion::angleAxis(degrees, engine::Vector3::right()); }
engine::Quaternion yaw(float degrees) { return engine::Quaternion::angleAxis(degrees, engine::Vector3::up()); }
engine::Quaternion roll(float degrees) { return engine::Quaternion::angleAxis(degrees, {0, 0, 1}); }

float wave(float seconds, float perSecond) { return std::sin(2 * pi_v<float> * perSecond * seconds); }

SoldierPose idle(float t) {
    return {{"torso", pitch(1.5f * wave(t, 0.3f))},
            {"head", yaw(6 * wave(t, 0.13f))},
            {"arm_l", pitch(-25) * yaw(20)},
            {"arm_r", pitch(-20)}};
}

// Legs and arms swing opposite each other; a run swings wider, faster and leans further.
SoldierPose stride(float t, float perSecond, float legSwing, float armSwing, float lean) {
    const float s = wave(t, perSecond);
    // The absolute value peaks twice in a cycle, once for each leg's step, so the torso dips with
    // both.
    const float bob = std::abs(wave(t, perSecond));
    // Opposite signs pair each leg with the other side's arm. In a run at s = 1 the left leg is at
    // -45 (forward) and the right arm at -55 (forward), while the left arm is at 15 (back). The
    // head takes back 0.6 of the lean to keep looking ahead.
    return {{"hips", yaw(6 * s)},
            {"torso", pitch(lean + 2 * bob) * yaw(-8 * s)},
            {"head", pitch(-lean * 0.6f)},
            {"leg_l", pitch(-legSwing * s)},
            {"leg_r", pitch(legSwing * s)},
            {"arm_l", pitch(armSwing * s - 20)},
            {"arm_r", pitch(-armSwing * s - 20)}};
}

SoldierPose aim(float t) {
    return {{"torso", pitch(3 + 0.8f * wave(t, 0.3f))},
            {"head", pitch(6)},
            {"arm_r", pitch(-85) * yaw(-10)},
            {"arm_l", pitch(-80) * yaw(30)},
            {"weapon", engine::Quaternion::identity()}};
}

SoldierPose fire(float t, float sinceShot) {
    SoldierPose pose = aim(t);
    // 1 at the shot, 0.5 after 0.06 seconds, 0 from 0.12 on. At 0.5 the right arm stands at -90
    // instead of -85.
    const float kick = std::clamp(1 - sinceShot / kickSeconds, 0.0f, 1.0f);
    pose["arm_r"] = pitch(-85 - 10 * kick) * yaw(-10);
    pose["arm_l"] = pitch(-80 - 8 * kick) * yaw(30);
    pose["torso"] = pitch(3 - 5 * kick);
    return pose;
}

SoldierPose hit(float t, float since) {
    // Thrown back at once, then recovering into the aim.
    const float flinch = std::clamp(1 - since / hitSeconds, 0.0f, 1.0f);
    SoldierPose pose = aim(t);
    // At full flinch the torso goes from 3 to -15 degrees and the left arm drops from -80 to -30;
    // the right arm keeps its aim.
    pose["torso"] = pitch(3 - 18 * flinch) * roll(8 * flinch);
    pose["head"] = pitch(6 - 25 * flinch);
    pose["arm_l"] = pitch(-80 + 50 * flinch) * yaw(30);
    return pose;
}

// Lying on the back: arms flung out, head to a side, legs apart.
SoldierPose lying() {
    return {{"torso", pitch(-8)},
            {"head", yaw(35) * pitch(-15)},
            {"arm_l", roll(-75) * pitch(-20)},
            {"arm_r", roll(80) * pitch(-35)},
            {"leg_l", roll(-12) * pitch(-10)},
            {"leg_r", roll(9)},
            {"weapon", roll(60)}};
}

// The fall: from the aim the arms fly up and the knees give, ending in the lying pose.
SoldierPose dying(float p) {
    // The aim is taken at time 0, so the start of the blend is fixed and does not breathe during
    // the fall.
    const SoldierPose from = aim(0), to = lying();
    SoldierPose pose;
    for (const char* node : soldierNodes) {
        // A node that a pose does not name counts as unturned. The aim names no legs, so they
        // blend from their rest position into the lying one.
        auto find = [node](const SoldierPose& in) {
            auto at = in.find(node);
            return at == in.end() ? engine::Quaternion::identity() : at->second;
        };
        pose[node] = engine::slerp(find(from), find(to), p);
    }
    // Zero at both ends of the fall, so the added swing disturbs neither the aim nor the lying
    // pose; at p = 0.5 the left arm gets its full extra -60 degrees.
    const float flail = std::sin(pi_v<float> * p);  // most half-way down
    pose["arm_l"] = pose["arm_l"] * pitch(-60 * flail);
    pose["arm_r"] = pose["arm_r"] * pitch(-50 * flail);
    pose["leg_l"] = pose["leg_l"] * pitch(-25 * flail);
    return pose;
}

}  // namespace

SoldierPose soldierPose(SoldierAction action, float seconds, float progress) {
    switch (action) {
        case SoldierAction::Idle: return idle(seconds);
        // The numbers are cycles per second, then leg swing, arm swing and lean in degrees.
        case SoldierAction::Walk: return stride(seconds, 0.9f, 25, 18, 4);
        case SoldierAction::Run: return stride(seconds, 1.4f, 45, 35, 14);
        case SoldierAction::Aim: return aim(seconds);
        // With no time of the shot or hit at hand, these two show the strongest moment; the
        // overload for an enemy passes the real time since.
        case SoldierAction::Fire: return fire(seconds, 0);
        case SoldierAction::Hit: return hit(seconds, 0);
        case SoldierAction::Die: return dying(std::clamp(progress, 0.0f, 1.0f));
        case SoldierAction::Fall: return lying();
    }
    return idle(seconds);
}

SoldierAction soldierAction(const kit::EnemyCharacter& enemy, double now) {
    // The order sets the priority: death comes before a fresh hit, so a killing shot starts the
    // fall instead of a flinch, and a hit hides a shot fired at the same time.
    if (enemy.dead()) return enemy.fallen() < 1 ? SoldierAction::Die : SoldierAction::Fall;
    // A negative time counts as no hit; without that test, -0.1 would still pass for a fresh hit
    // at game time 0.1.
    if (enemy.lastHitTime() >= 0 && now - enemy.lastHitTime() < hitSeconds) return SoldierAction::Hit;
    if (enemy.lastShotTime() >= 0 && now - enemy.lastShotTime() < kickSeconds) return SoldierAction::Fire;
    const float speed = enemy.moveSpeedNow();
    // Movement is tested before the state, so an attacking enemy on the move walks or runs and
    // aims only at 0.1 metres per second or less.
    if (speed > runAbove) return SoldierAction::Run;
    if (speed > 0.1f) return SoldierAction::Walk;
    switch (enemy.state()) {
        case kit::EnemyState::Alerted:
        case kit::EnemyState::Attacking:
        case kit::EnemyState::InCover: return SoldierAction::Aim;
        default: return SoldierAction::Idle;
    }
}

SoldierPose soldierPose(const kit::EnemyCharacter& enemy, double now) {
    const auto t = static_cast<float>(now);
    switch (SoldierAction action = soldierAction(enemy, now)) {
        // Subtract in double and narrow only the difference: at 10000 seconds a float moves in
        // steps of about a millisecond.
        case SoldierAction::Hit: return hit(t, static_cast<float>(now - enemy.lastHitTime()));
        case SoldierAction::Fire: return fire(t, static_cast<float>(now - enemy.lastShotTime()));
        default: return soldierPose(action, t, enemy.fallen());
    }
}

void poseSoldiers(engine::App& app, SoldierPoseTarget& target) {
    const double now = app.clock().gameTime;
    for (const kit::EnemyCharacter* enemy : app.world().findObjectsOfType<kit::EnemyCharacter>())
        if (enemy->gameObject().activeInHierarchy()) target.setPose(enemy->gameObject(), soldierPose(*enemy, now));
}

void SoldierPoseBook::gather(engine::App& app) {
    // Without this, soldiers since gone or switched off would keep their last pose.
    poses_.clear();
    poseSoldiers(app, *this);
}

const SoldierPose* SoldierPoseBook::poseOf(const engine::GameObject& object) const {
    // The search starts at the object itself, and the nearest posed ancestor wins. The returned
    // pointer leads into the map, so it holds only until the next gather.
    for (const engine::GameObject* at = &object; at; at = at->parent())
        if (auto found = poses_.find(at); found != poses_.end()) return &found->second;
    return nullptr;
}

}  // namespace commando::window
