#include "kit/shooter/enemy_character.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "kit/shooter/ally_health.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

using kit::EnemyState;

class EnemyCharacterTest : public ShooterTest {};

float flatDistance(engine::Vector3 a, engine::Vector3 b) {
    a.y = b.y = 0;
    return engine::distance(a, b);
}

TEST_F(EnemyCharacterTest, ChasesAStandingPlayerAndShootsInRangeAtItsFireRate) {
    ground();
    kit::PlayerRig& rig = player();
    kit::PlayerHealth& health = *rig.health;
    kit::EnemyCharacter& e = enemy({0, 0, 20});
    e.sightRange = 25;
    e.attackRange = 6;
    e.moveSpeed = 4;
    e.fireRate = 2;
    e.damage = 5;
    e.alertTime = 0.5f;
    // Every shot hits, one after another.
    e.burstShots = 0;
    e.accuracy = 1;
    e.halfAccuracyRange = 0;

    runFrames(1);
    EXPECT_EQ(e.state(), EnemyState::Alerted);
    runSeconds(0.4f);
    EXPECT_EQ(e.state(), EnemyState::Alerted) << "it turns to the player before it runs";
    EXPECT_FLOAT_EQ(health.hitPoints, 100);

    runSeconds(1.0f);
    EXPECT_EQ(e.state(), EnemyState::Chasing);
    EXPECT_LT(flatDistance(e.transform().position(), rig.transform().position()), 19.0f);
    EXPECT_FLOAT_EQ(health.hitPoints, 100) << "out of range it holds its fire";

    // 14 m at 4 m/s: in range within 4 s; then one shot every 0.5 s.
    runSeconds(4.0f);
    ASSERT_EQ(e.state(), EnemyState::Attacking);
    const float d = flatDistance(e.transform().position(), rig.transform().position());
    EXPECT_LE(d, 6.0f);
    EXPECT_GT(d, 5.0f) << "it stops once in range";
    const float before = health.hitPoints;
    EXPECT_LT(before, 100);
    runSeconds(2.0f);
    EXPECT_NEAR(before - health.hitPoints, 20.0f, 5.0f) << "2 shots a second of 5 points";
}

TEST_F(EnemyCharacterTest, StaysIdleOutOfSightAndStopsShootingADeadPlayer) {
    ground();
    kit::PlayerRig& rig = player();
    kit::EnemyCharacter& far = enemy({0, 0, 50});
    kit::EnemyCharacter& near = enemy({3, 0, 0});
    near.alertTime = 0;
    near.damage = 40;
    near.fireRate = 10;
    near.accuracy = 1;
    runSeconds(2);
    EXPECT_EQ(far.state(), EnemyState::Idle);
    EXPECT_EQ(far.transform().position(), (engine::Vector3{0, 0, 50}));
    EXPECT_TRUE(rig.health->dead());
    EXPECT_FLOAT_EQ(rig.health->hitPoints, 0);
}

TEST_F(EnemyCharacterTest, SteersAroundAWallBetweenItAndThePlayer) {
    ground();
    kit::PlayerRig& rig = player();
    wall({0, 1.5f, 10}, {6, 3, 1});
    kit::EnemyCharacter& e = enemy({0, 0, 16});
    e.attackRange = 8;
    e.alertTime = 0;
    runFrames(1);
    e.alert();  // told where the player is: it cannot see it through the wall
    runSeconds(10);
    EXPECT_EQ(e.state(), EnemyState::Attacking);
    EXPECT_LT(flatDistance(e.transform().position(), rig.transform().position()), 8.5f);
    EXPECT_LT(rig.health->hitPoints, 100);
}

TEST_F(EnemyCharacterTest, ThinksTenTimesASecondNotEveryFrame) {
    ground();
    kit::PlayerRig& rig = player({0, 1, -20});
    kit::EnemyCharacter& e = enemy({0, 0, 0});
    e.alertTime = 0;
    e.attackRange = 1;
    e.sightRange = 100;
    e.sightAngle = 360;
    runFrames(1);
    // The player circles the enemy every frame; the enemy's heading follows only when it thinks.
    int turns = 0;
    engine::Vector3 last = e.transform().position();
    engine::Vector3 lastStep{};
    for (int frame = 1; frame <= 60; ++frame) {
        const float angle = static_cast<float>(frame) * 0.05f;
        rig.transform().setPosition({20 * std::sin(angle), 1, -20 * std::cos(angle)});
        runFrames(1);
        const engine::Vector3 step = e.transform().position() - last;
        last = e.transform().position();
        if (frame > 1 && engine::distance(step.normalized(), lastStep.normalized()) > 1e-4f) ++turns;
        lastStep = step;
    }
    EXPECT_GE(turns, 9);
    EXPECT_LE(turns, 11);
}

TEST_F(EnemyCharacterTest, DamageAlertsAndTheKillingHitReportsOnce) {
    kit::EnemyCharacter& e = enemy({0, 0, 100});
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({0, 0.8f, 90}, {0, 0, 1}, 20, engine::Physics::allLayers, hit));
    EXPECT_FALSE(e.takeDamage(40));
    EXPECT_EQ(e.state(), EnemyState::Alerted);
    EXPECT_FALSE(e.takeDamage(0));
    EXPECT_TRUE(e.takeDamage(60));
    EXPECT_TRUE(e.dead());
    EXPECT_FALSE(e.takeDamage(60)) << "the dead are not killed again";
    // The body stops no more shots: a ray through it goes on.
    EXPECT_FALSE(engine::Physics::raycast({0, 0.8f, 90}, {0, 0, 1}, 20, engine::Physics::allLayers, hit));
    EXPECT_FALSE(engine::Physics::raycast({0, 1.8f, 90}, {0, 0, 1}, 20, engine::Physics::allLayers, hit));
}

// The dead body tips over backwards about its feet in fallSeconds and then lies still: the head ends
// near the ground behind where the enemy stood, facing the way it faced, and stays there.
TEST_F(EnemyCharacterTest, TheDeadFallOverBackwardsInTheirFallTimeAndLie) {
    kit::EnemyCharacter& e = enemy({0, 0, 10});
    e.transform().setRotation(engine::Quaternion::lookRotation({0, 0, -1}));  // facing the origin
    engine::GameObject& head = *e.gameObject().children().front();
    runFrames(2);
    EXPECT_FLOAT_EQ(e.fallen(), 0) << "the living stand";
    ASSERT_TRUE(e.takeDamage(1000));
    runSeconds(0.3f);
    EXPECT_GT(e.fallen(), 0.3f);
    EXPECT_LT(e.fallen(), 0.7f);
    EXPECT_GT(head.transform().position().y, 1.0f) << "half-way through the fall the head is still high";
    runSeconds(0.35f);
    EXPECT_FLOAT_EQ(e.fallen(), 1);
    const engine::Vector3 lying = head.transform().position();
    EXPECT_NEAR(lying.y, 0, 0.05f);
    EXPECT_NEAR(lying.x, 0, 0.05f);
    EXPECT_NEAR(lying.z, 11.8f, 0.05f) << "away from the one it faced";
    EXPECT_NEAR(e.transform().position().y, 0, 1e-4f) << "the feet stay where they were";
    runSeconds(1);
    EXPECT_LT(engine::distance(head.transform().position(), lying), 1e-4f);
}

}  // namespace

namespace {

kit::AllyHealth& ally(engine::GameObject& o, engine::Vector3 at, int& deaths) {
    o.transform().setPosition(at);
    auto& a = o.addComponent<kit::AllyHealth>();
    a.onDied.addListener([&deaths] { ++deaths; });
    return a;
}

}  // namespace

// Out of its fire's reach the player is spared and an ally in range is shot, not one behind a wall
// or out of range; the player in range comes first; the ally dies once; a cease-fire ends the shots.
TEST_F(EnemyCharacterTest, FiresAtAnAllyInRangeWhenThePlayerIsOutOfReachAndNotAfterACeaseFire) {
    ground();
    kit::PlayerRig& rig = player();
    int deaths = 0, hiddenDeaths = 0, farDeaths = 0;
    kit::AllyHealth& pilot = ally(make("pilot"), {0, 0.3f, 20}, deaths);
    kit::AllyHealth& hidden = ally(make("hidden"), {-6, 0.3f, 26}, hiddenDeaths);
    kit::AllyHealth& far = ally(make("far"), {0, 0.3f, 60}, farDeaths);
    wall({-4, 1, 26}, {1, 4, 6});
    kit::EnemyCharacter& e = enemy({0, 0, 26});
    e.sightRange = 30;
    e.attackRange = 12;
    e.alertTime = 0;
    e.fireRate = 10;
    e.burstShots = 0;
    e.damage = 10;
    runSeconds(0.5f);
    EXPECT_EQ(e.state(), EnemyState::Attacking);
    EXPECT_LT(pilot.hitPoints, 100);
    runSeconds(1.5f);
    EXPECT_FLOAT_EQ(rig.health->hitPoints, 100) << "the player, 26 m off, is out of range";
    EXPECT_TRUE(pilot.dead());
    EXPECT_EQ(deaths, 1) << "onDied runs once";
    EXPECT_FLOAT_EQ(far.hitPoints, 100);
    EXPECT_FLOAT_EQ(hidden.hitPoints, 100) << "the wall stops the line of fire";
    EXPECT_EQ(hiddenDeaths + farDeaths, 0);

    // In range the player is shot first, until the cease-fire.
    kit::EnemyCharacter& nearby = enemy({0, 0, 8});
    nearby.alertTime = 0;
    nearby.accuracy = 1;
    runSeconds(1);
    EXPECT_LT(rig.health->hitPoints, 100);
    nearby.ceaseFire();
    e.ceaseFire();
    const float before = rig.health->hitPoints;
    runSeconds(2);
    EXPECT_FLOAT_EQ(rig.health->hitPoints, before);
}
