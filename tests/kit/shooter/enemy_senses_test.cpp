#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "kit/shooter/enemy_character.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

using kit::EnemyState;

class EnemySensesTest : public ShooterTest {};

// An enemy at the origin facing +z with a 90 degree cone and 30 m of sight, and what it sees.
TEST_F(EnemySensesTest, SightIsACone_ARange_AndALineThatCoverBlocks) {
    ground();
    wall({10, 1, 10}, {2, 4, 0.5f});   // hides the point behind it at the eyes
    wall({-10, 0.5f, 10}, {2, 1, 0.5f});  // a low crate: no cover for a standing target
    kit::EnemyCharacter& e = enemy({0, 0, 0});
    e.transform().setRotation(engine::Quaternion::identity());
    e.sightAngle = 90;
    e.sightRange = 30;
    e.nearSenseRange = 3;
    runFrames(1);
    struct Case {
        engine::Vector3 at;
        bool seen;
        const char* why;
    };
    const Case cases[] = {
        {{0, 1.5f, 20}, true, "straight ahead"},
        {{-14, 1.5f, 15}, true, "inside the cone, 43 degrees off"},
        {{-16, 1.5f, 14}, false, "outside the cone, 49 degrees off"},
        {{0, 1.5f, -10}, false, "behind"},
        {{0, 1.5f, -2}, true, "behind but near: sensed"},
        {{0, 1.5f, 29}, true, "at the edge of its range"},
        {{0, 1.5f, 32}, false, "beyond its range"},
        {{12, 1, 12}, false, "behind the tall wall"},
        {{-12, 1.5f, 12}, true, "over the low crate"},
    };
    for (const Case& c : cases) EXPECT_EQ(e.sees(c.at), c.seen) << c.why;
}

TEST_F(EnemySensesTest, APlayerBehindCoverIsNotNoticedOneInTheOpenIs) {
    ground();
    kit::PlayerRig& rig = player({0, 1, 0});
    wall({0, 1.5f, 8}, {4, 3, 0.5f});
    kit::EnemyCharacter& hidden = enemy({0, 0, 16});
    kit::EnemyCharacter& open = enemy({10, 0, 16});
    runSeconds(2);
    EXPECT_EQ(hidden.state(), EnemyState::Idle) << "the wall hides the player";
    EXPECT_NE(open.state(), EnemyState::Idle);
    EXPECT_EQ(open.lastKnownPlace(), rig.transform().position());
}

// A player's shot alerts the enemies within their hearing radius, wherever they face; they go to see
// where it came from.
TEST_F(EnemySensesTest, AShotIsHeardWithinTheHearingRadius) {
    ground();
    kit::PlayerRig& rig = player({0, 1, 0});
    kit::EnemyRegistry& roll = registry();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& pistol = addWeapon(list, 0);
    pistol.setAmmunition(10);
    list.startingSlot = 0;
    kit::EnemyCharacter& near = enemy({0, 0, -30});
    kit::EnemyCharacter& far = enemy({0, 0, -50});
    for (kit::EnemyCharacter* e : {&near, &far}) {
        e->hearingRadius = 40;
        e->transform().setRotation(engine::Quaternion::lookRotation({0, 0, -1}));  // facing away
    }
    runFrames(2);
    ASSERT_EQ(roll.characterCount(), 2);
    ASSERT_TRUE(pistol.fire({0, 1.6f, 0}, {0, 0, 1}));  // into the air, away from both
    runFrames(1);
    EXPECT_EQ(near.state(), EnemyState::Alerted);
    EXPECT_EQ(near.lastKnownPlace(), (engine::Vector3{0, 1.6f, 0}));
    EXPECT_EQ(far.state(), EnemyState::Idle);
    runSeconds(3);
    EXPECT_LT(engine::distance(near.transform().position(), near.post()), 29.0f) << "it comes to look";
    EXPECT_EQ(far.transform().position(), far.post());
}

// A kill seen by a neighbour alerts it; one that does not see the body stays at its post.
TEST_F(EnemySensesTest, AKillSeenByANeighbourAlertsIt) {
    ground();
    player({0, 1, -100});
    registry();
    kit::EnemyCharacter& victim = enemy({0, 0, 20});
    kit::EnemyCharacter& watching = enemy({0, 0, 30});
    kit::EnemyCharacter& turned = enemy({5, 0, 30});
    kit::EnemyCharacter& walled = enemy({-8, 0, 30});
    wall({-6, 1.5f, 26}, {1, 3, 8});
    watching.transform().setRotation(engine::Quaternion::lookRotation({0, 0, -1}));
    turned.transform().setRotation(engine::Quaternion::lookRotation({0, 0, 1}));
    walled.transform().setRotation(engine::Quaternion::lookRotation({0.5f, 0, -1}));
    for (kit::EnemyCharacter* e : {&watching, &turned, &walled}) e->hearingRadius = 0;
    runFrames(2);
    ASSERT_TRUE(victim.takeDamage(1000));
    EXPECT_EQ(watching.state(), EnemyState::Alerted);
    EXPECT_EQ(turned.state(), EnemyState::Idle) << "it faced the other way";
    EXPECT_EQ(walled.state(), EnemyState::Idle) << "the wall hid the body";
}

}  // namespace
