#include "app/window/soldier_pose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kit/shooter/enemy_character.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

using commando::window::SoldierAction;
using commando::window::SoldierPose;
using commando::window::soldierPose;

const engine::Vector3 down{0, -1, 0};

engine::Quaternion node(const SoldierPose& pose, const std::string& name) {
    auto at = pose.find(name);
    return at == pose.end() ? engine::Quaternion::identity() : at->second;
}

// How far forward (degrees, + ahead of the body) a limb hanging from its joint swings.
float swingForward(const SoldierPose& pose, const std::string& limb) {
    const engine::Vector3 d = node(pose, limb) * down;
    return std::atan2(d.z, -d.y) * 180.0f / 3.14159265f;
}

// Every action names only the model's nodes with unit rotations, and changes something.
TEST(SoldierPose, EveryActionPosesOnlyTheModelsNodes) {
    const std::set<std::string> nodes(std::begin(commando::window::soldierNodes), std::end(commando::window::soldierNodes));
    for (SoldierAction action : {SoldierAction::Idle, SoldierAction::Walk, SoldierAction::Run, SoldierAction::Aim, SoldierAction::Fire,
                                 SoldierAction::Hit, SoldierAction::Die, SoldierAction::Fall}) {
        for (float t : {0.0f, 0.37f, 1.9f}) {
            const SoldierPose pose = soldierPose(action, t, 0.5f);
            EXPECT_FALSE(pose.empty());
            for (const auto& [name, q] : pose) {
                EXPECT_TRUE(nodes.contains(name)) << name;
                EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-4f) << name;
            }
        }
    }
}

// Walking the legs swing opposite each other, through the middle, once a cycle; running swings
// them wider and more often.
TEST(SoldierPose, WalkAndRunSwingTheLegsOppositeTheRunWiderAndFaster) {
    struct Gait {
        SoldierAction action;
        float swing = 0;   // largest forward swing seen
        int crossings = 0; // times the left leg passed the upright in 2 s
    };
    std::vector<Gait> gaits{{SoldierAction::Walk}, {SoldierAction::Run}};
    for (Gait& g : gaits) {
        float last = 0;
        for (int i = 0; i <= 200; ++i) {
            const SoldierPose pose = soldierPose(g.action, static_cast<float>(i) * 0.01f);
            const float left = swingForward(pose, "leg_l"), right = swingForward(pose, "leg_r");
            EXPECT_NEAR(left, -right, 0.5f) << "opposite";
            g.swing = std::max(g.swing, left);
            if (i > 0 && (left > 0) != (last > 0)) ++g.crossings;
            last = left;
        }
    }
    EXPECT_GT(gaits[0].swing, 15);
    EXPECT_LT(gaits[0].swing, 35);
    EXPECT_GT(gaits[1].swing, gaits[0].swing + 10);
    EXPECT_GT(gaits[1].crossings, gaits[0].crossings);
    EXPECT_GE(gaits[0].crossings, 3);
}

// Aiming, both arms hold the rifle forward; a shot kicks them up a little, and falling the body
// comes from the aim into the lying pose.
TEST(SoldierPose, TheAimHoldsTheArmsForwardAndTheFallEndsLying) {
    const SoldierPose aimed = soldierPose(SoldierAction::Aim, 0);
    EXPECT_GT(swingForward(aimed, "arm_r"), 70);
    EXPECT_GT(swingForward(aimed, "arm_l"), 60);
    EXPECT_GT(swingForward(soldierPose(SoldierAction::Fire, 0), "arm_r"), swingForward(aimed, "arm_r") + 5);
    const SoldierPose start = soldierPose(SoldierAction::Die, 0, 0), end = soldierPose(SoldierAction::Die, 0, 1);
    const SoldierPose lying = soldierPose(SoldierAction::Fall, 0);
    for (const char* name : commando::window::soldierNodes) {
        EXPECT_LT(engine::angle(node(start, name), node(aimed, name)), 1.5f) << name;
        EXPECT_LT(engine::angle(node(end, name), node(lying, name)), 0.5f) << name;
    }
}

class SoldierActionTest : public ShooterTest {};

// The kit's enemy drives the action: standing idle, aiming when alerted, flinching for a moment at
// a hit it lives through, then dying while it tips over and lying once down.
TEST_F(SoldierActionTest, TheEnemysStateGivesTheAction) {
    kit::EnemyCharacter& e = enemy({0, 0, 10});
    e.sightRange = 0;
    runFrames(1);
    auto now = [this] { return app.clock().gameTime; };
    EXPECT_EQ(commando::window::soldierAction(e, now()), SoldierAction::Idle);
    e.alert();
    runFrames(1);
    EXPECT_EQ(commando::window::soldierAction(e, now()), SoldierAction::Aim);
    e.takeDamage(10);
    EXPECT_EQ(commando::window::soldierAction(e, now()), SoldierAction::Hit);
    runSeconds(0.4f);
    EXPECT_NE(commando::window::soldierAction(e, now()), SoldierAction::Hit);
    e.takeDamage(1000);
    runSeconds(0.2f);
    EXPECT_EQ(commando::window::soldierAction(e, now()), SoldierAction::Die);
    runSeconds(0.5f);
    EXPECT_EQ(commando::window::soldierAction(e, now()), SoldierAction::Fall);
}

}  // namespace
