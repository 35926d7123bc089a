#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/math/quaternion.h"

namespace engine {
class App;
class GameObject;
}  // namespace engine

namespace kit {
class EnemyCharacter;
}

namespace commando::window {

// What a soldier's body is doing, for its pose.
enum class SoldierAction { Idle, Walk, Run, Aim, Fire, Hit, Die, Fall };

// A soldier model's pose: its node's name (hips, torso, head, arm_l, arm_r, leg_l, leg_r, weapon)
// -> the extra local rotation of that node about its joint. Nodes not named keep their own.
using SoldierPose = std::map<std::string, engine::Quaternion>;

// The nodes a soldier model has.
inline constexpr const char* soldierNodes[] = {"hips", "torso", "head", "arm_l", "arm_r", "leg_l", "leg_r", "weapon"};

// The pose of an action at `seconds` into it (walks and runs cycle, breathing goes on);
// `progress` 0..1 is how far a fall has come (Die), ignored otherwise. Procedural: a few sines.
// Models are +Y up and face +Z, limbs hang down -Y from their joints.
SoldierPose soldierPose(SoldierAction action, float seconds, float progress = 0);

// What an enemy of the kit is doing at game time `now`: a fresh hit flinches, a fresh shot kicks,
// the dead fall and then lie, the living stand, walk or run by their speed, or aim.
SoldierAction soldierAction(const kit::EnemyCharacter& enemy, double now);
SoldierPose soldierPose(const kit::EnemyCharacter& enemy, double now);

// Where poses go: the model cache's per-object pose hook answers this. poseSoldiers hands it the
// pose of every active enemy of the running app, by the enemy's object (its model's object or an
// ancestor of it).
class SoldierPoseTarget {
public:
    virtual ~SoldierPoseTarget() = default;
    virtual void setPose(const engine::GameObject& soldier, const SoldierPose& pose) = 0;
};
void poseSoldiers(engine::App& app, SoldierPoseTarget& target);

// This frame's soldier poses by object, for the scene renderer's pose hook: gather() once a frame,
// then poseOf() for each drawn object, which takes the pose of the soldier it belongs to.
class SoldierPoseBook : public SoldierPoseTarget {
public:
    void gather(engine::App& app);
    void setPose(const engine::GameObject& soldier, const SoldierPose& pose) override { poses_[&soldier] = pose; }
    // The pose of the soldier that object is or stands under; null when it belongs to none.
    const SoldierPose* poseOf(const engine::GameObject& object) const;

private:
    std::unordered_map<const engine::GameObject*, SoldierPose> poses_;
};

}  // namespace commando::window
