#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/patrol_route.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

using kit::EnemyState;

class EnemyFightTest : public ShooterTest {
protected:
    // A player that takes no harm, so a long fight can be counted.
    kit::PlayerRig& sturdyPlayer(engine::Vector3 at = {0, 1, 0}) {
        kit::PlayerRig& rig = player(at);
        rig.health->hitPoints = rig.health->maxHitPoints = 100000;
        return rig;
    }
    // An enemy that notices at once, fires from where it stands and does not close in.
    kit::EnemyCharacter& marksman(engine::Vector3 at) {
        kit::EnemyCharacter& e = enemy(at);
        e.alertTime = 0;
        e.useCover = false;
        e.holdPosition = true;
        e.attackRange = 60;
        e.sightRange = 80;
        e.damage = 1;
        return e;
    }
    std::vector<EnemyState> watch(kit::EnemyCharacter& e, float seconds) {
        std::vector<EnemyState> seen;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            runFrames(1);
            if (seen.empty() || seen.back() != e.state()) seen.push_back(e.state());
        }
        return seen;
    }
};

// Bursts of burstShots at fireRate, then burstPause: 3 shots 0.1 s apart and a second's pause give
// 10 bursts in 12 s.
TEST_F(EnemyFightTest, FiresInBurstsWithPausesBetween) {
    ground();
    sturdyPlayer();
    kit::EnemyCharacter& e = marksman({0, 0, 10});
    e.fireRate = 10;
    e.burstShots = 3;
    e.burstPause = 1;
    std::vector<double> shots;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        const double before = e.lastShotTime();
        runFrames(1);
        if (e.lastShotTime() != before) shots.push_back(e.lastShotTime());
    }
    ASSERT_GE(shots.size(), 29u);
    EXPECT_LE(shots.size(), 31u);
    int pauses = 0;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        if (gap > 0.5) {
            ++pauses;
            EXPECT_NEAR(gap, 1.0, 0.12);
        } else {
            EXPECT_NEAR(gap, 0.1, 0.05);
        }
    }
    EXPECT_GE(pauses, 9);
}

// The chance of a hit falls with distance and with the player's speed and rises with aiming; what
// the seeded draws give over many shots comes close to it.
TEST_F(EnemyFightTest, AccuracyFallsWithDistanceAndMovementAndRisesWithAim) {
    ground();
    kit::EnemyCharacter& e = enemy({0, 0, 10});
    e.gameObject().setActive(false);
    e.accuracy = 0.8f;
    e.halfAccuracyRange = 20;
    e.movingPenalty = 0.5f;
    e.movingPenaltySpeed = 5;
    e.aimBonus = 0.25f;
    e.aimSeconds = 2;
    struct Case {
        float distance, speed, aimed, chance;
    };
    const Case cases[] = {
        {0, 0, 0, 0.8f},       {20, 0, 0, 0.4f},   {60, 0, 0, 0.2f},   {20, 5, 0, 0.2f},  {20, 10, 0, 0.2f},
        {20, 2.5f, 0, 0.3f},   {20, 0, 2, 0.5f},   {20, 0, 9, 0.5f},   {0, 0, 2, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(e.hitChance(c.distance, c.speed, c.aimed), c.chance, 1e-5f)
            << c.distance << " m, " << c.speed << " m/s, aimed " << c.aimed << " s";

    struct Fight {
        float distance;
        bool moving;
    };
    const Fight fights[] = {{8, false}, {40, false}, {8, true}};
    float ratios[3] = {};
    for (int f = 0; f < 3; ++f) {
        const Fight& fight = fights[f];
        kit::PlayerRig& rig = sturdyPlayer({100.0f * static_cast<float>(f), 1, 0});
        kit::EnemyCharacter& shooter = marksman({100.0f * static_cast<float>(f), 0, fight.distance});
        shooter.transform().setRotation(engine::Quaternion::lookRotation({0, 0, -1}));
        shooter.target = *rig.health;
        shooter.fireRate = 10;
        shooter.burstShots = 0;
        shooter.accuracy = 0.6f;
        shooter.halfAccuracyRange = 20;
        shooter.aimBonus = 0;
        shooter.movingPenalty = 0.5f;
        shooter.movingPenaltySpeed = 5;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (fight.moving) {  // side to side, 6 m each way at 6 m/s
                const int p = frame % 120;
                const float offset = p < 60 ? -3 + 0.1f * static_cast<float>(p) : 3 - 0.1f * static_cast<float>(p - 60);
                rig.transform().setPosition({100.0f * static_cast<float>(f) + offset, 1, 0});
            }
            runFrames(1);
        }
        ASSERT_GT(shooter.shotsFired(), 250) << f;
        ratios[f] = static_cast<float>(shooter.shotsHit()) / static_cast<float>(shooter.shotsFired());
        rig.gameObject().setActive(false);
        shooter.gameObject().setActive(false);
    }
    EXPECT_NEAR(ratios[0], 0.6f * 20 / 28, 0.05f) << "close by, standing";
    EXPECT_NEAR(ratios[1], 0.6f * 20 / 60, 0.05f) << "far off, standing";
    EXPECT_NEAR(ratios[2], 0.6f * 20 / 28 * 0.5f, 0.05f) << "close by, running";
}

// The player seen and then gone: it chases to the last place it saw the player, searches there,
// gives up and walks back to its post, where it faces the way it faced.
TEST_F(EnemyFightTest, ChasesToTheLastPlaceSearchesThereAndCalmsDown) {
    ground();
    kit::PlayerRig& rig = sturdyPlayer({0, 1, 0});
    kit::EnemyCharacter& e = enemy({0, 0, 20});
    const engine::Quaternion facing = e.transform().rotation();
    e.alertTime = 0.3f;
    e.attackRange = 5;
    e.useCover = false;
    e.searchSeconds = 4;
    e.calmSeconds = 30;
    e.lookAroundAngle = 0;
    runSeconds(1);
    EXPECT_EQ(e.state(), EnemyState::Chasing);
    // The player slips away behind a far wall.
    wall({60, 1.5f, -2}, {1, 3, 30});
    rig.transform().setPosition({70, 1, 0});
    const std::vector<EnemyState> states = watch(e, 30);
    const std::vector<EnemyState> expected = {EnemyState::Chasing, EnemyState::Searching, EnemyState::Returning,
                                              EnemyState::Idle};
    EXPECT_EQ(states, expected);
    EXPECT_LT(engine::distance(e.transform().position(), e.post()), 0.7f);
    EXPECT_EQ(e.transform().rotation(), facing);
    EXPECT_EQ(e.shotsFired(), 0);
}

// Without a sight of the player for calmSeconds, it gives up even while still on its way.
TEST_F(EnemyFightTest, ATimeWithoutASightOfThePlayerCalmsItDownOnItsWay) {
    ground();
    player({0, 1, -100});
    kit::EnemyCharacter& e = enemy({0, 0, 20});
    e.calmSeconds = 2;
    e.alertTime = 0;
    runFrames(2);
    e.alertTo({0, 0, 150});  // a shot heard far behind it
    const std::vector<EnemyState> states = watch(e, 20);
    const std::vector<EnemyState> expected = {EnemyState::Alerted, EnemyState::Chasing, EnemyState::Returning,
                                              EnemyState::Idle};
    EXPECT_EQ(states, expected);
    EXPECT_LT(engine::distance(e.transform().position(), e.post()), 0.7f);
}

// A crate between it and the player: it runs behind it and fires over it; once the player is out of
// sight behind a tall wall for coverSeconds it leaves cover to come round the side.
TEST_F(EnemyFightTest, TakesCoverBehindACrateFiresOverItAndFlanksWhenThePlayerHides) {
    ground();
    kit::PlayerRig& rig = sturdyPlayer({0, 1, 0});
    engine::GameObject& crate = wall({2, 0.6f, 10}, {3, 1.2f, 0.6f});
    kit::EnemyCharacter& e = enemy({3, 0, 14});
    e.alertTime = 0;
    e.attackRange = 20;
    e.coverRadius = 5;
    e.coverSeconds = 2;
    runSeconds(3);
    ASSERT_EQ(e.state(), EnemyState::InCover);
    const engine::Vector3 at = e.transform().position();
    EXPECT_LT(engine::distance(at, crate.transform().position()), 5.0f);
    engine::RaycastHit hit;
    const engine::Vector3 low = at + engine::Vector3::up() * e.coverHeight;
    const engine::Vector3 toPlayer = rig.transform().position() - low;
    ASSERT_TRUE(engine::Physics::raycast(low, toPlayer, toPlayer.magnitude(), engine::Physics::allLayers, hit));
    EXPECT_EQ(hit.gameObject(), &crate) << "crouching, the crate hides it";
    EXPECT_GT(e.shotsFired(), 0) << "standing, it fires over the crate";

    wall({0, 1.5f, 3}, {12, 3, 0.5f});
    const std::vector<EnemyState> states = watch(e, 4);
    EXPECT_NE(std::find(states.begin(), states.end(), EnemyState::Flanking), states.end());
}

// A player that is gone (dead, spared at the end of the mission) or a cease-fire ends the shots.
TEST_F(EnemyFightTest, StopsFiringWhenTheTargetIsGone) {
    struct Case {
        const char* what;
        void (*end)(kit::PlayerRig&, kit::EnemyCharacter&);
    };
    const Case cases[] = {
        {"the player dead", [](kit::PlayerRig& rig, kit::EnemyCharacter&) { rig.health->setHitPoints(0); }},
        {"the mission over", [](kit::PlayerRig& rig, kit::EnemyCharacter&) { rig.health->spare(); }},
        {"a cease-fire", [](kit::PlayerRig&, kit::EnemyCharacter& e) { e.ceaseFire(); }},
        {"the player gone", [](kit::PlayerRig& rig, kit::EnemyCharacter&) { rig.gameObject().setActive(false); }},
    };
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const float x = 100.0f * static_cast<float>(i);
        kit::PlayerRig& rig = sturdyPlayer({x, 1, 0});
        kit::EnemyCharacter& e = marksman({x, 0, 8});
        e.transform().setRotation(engine::Quaternion::lookRotation({0, 0, -1}));
        e.target = *rig.health;
        e.burstShots = 0;
        e.fireRate = 5;
        runSeconds(1);
        ASSERT_GT(e.shotsFired(), 0) << c.what;
        c.end(rig, e);
        const int fired = e.shotsFired();
        runSeconds(2);
        EXPECT_EQ(e.shotsFired(), fired) << c.what;
        e.gameObject().setActive(false);
        rig.gameObject().setActive(false);
    }
}

// A sniper on a height sees far, stays put and fires slowly.
TEST_F(EnemyFightTest, ASniperHoldsItsPlaceAndFiresFromAfar) {
    ground();
    wall({0, 4, 60}, {4, 8, 4});  // its tower
    kit::PlayerRig& rig = sturdyPlayer({0, 1, 0});
    kit::EnemyCharacter& e = enemy({0, 8, 60});
    e.holdPosition = true;
    e.sightRange = 90;
    e.attackRange = 90;
    e.sightAngle = 40;
    e.fireRate = 0.5f;
    e.burstShots = 1;
    e.burstPause = 2;
    e.accuracy = 1;
    e.halfAccuracyRange = 200;
    runSeconds(10);
    EXPECT_EQ(e.transform().position(), (engine::Vector3{0, 8, 60}));
    EXPECT_GE(e.shotsFired(), 3);
    EXPECT_LE(e.shotsFired(), 5);
    EXPECT_LT(rig.health->hitPoints, rig.health->maxHitPoints);
    // Out of its sight it looks that way and stays.
    rig.transform().setPosition({40, 1, 0});
    runSeconds(5);
    EXPECT_EQ(e.transform().position(), (engine::Vector3{0, 8, 60}));
}

// On a looping route it goes round; on one walked back and forth it turns at the ends; at each
// point it pauses.
TEST_F(EnemyFightTest, PatrolsItsRouteAndPausesAtThePoints) {
    ground();
    player({0, 1, -200});
    struct Case {
        bool loop;
        std::vector<int> order;
    };
    const Case cases[] = {{true, {1, 2, 0, 1}}, {false, {1, 2, 1, 0}}};
    for (int k = 0; k < 2; ++k) {
        const Case& c = cases[k];
        const float x = 50.0f * static_cast<float>(k);
        engine::GameObject& routeObject = make("route");
        const engine::Vector3 points[] = {{x, 0, 0}, {x + 6, 0, 0}, {x + 6, 0, 6}};
        for (int i = 0; i < 3; ++i) make("point " + std::to_string(i), &routeObject).transform().setPosition(points[i]);
        kit::PatrolRoute& route = routeObject.addComponent<kit::PatrolRoute>();
        route.loop = c.loop;
        route.pauseSeconds = 1;
        kit::EnemyCharacter& e = enemy(points[0]);
        e.route = route;
        e.patrolSpeed = 2;
        e.sightRange = 10;
        std::vector<int> reached;
        int pausedFrames = 0;
        for (int frame = 0; frame < 60 * 40 && reached.size() < c.order.size(); ++frame) {
            runFrames(1);
            if (e.moveSpeedNow() == 0) ++pausedFrames;
            for (int i = 0; i < 3; ++i)
                if (engine::distance(e.transform().position(), points[i]) < 0.7f && (reached.empty() || reached.back() != i) &&
                    !(reached.empty() && i == 0))
                    reached.push_back(i);
        }
        EXPECT_EQ(reached, c.order) << (c.loop ? "loop" : "back and forth");
        EXPECT_GT(pausedFrames, 60 * 2) << "it stood a while at the points";
        EXPECT_EQ(e.state(), EnemyState::Idle);
        e.gameObject().setActive(false);
    }
}

// At its post it turns to look to either side and back, lookAroundSeconds apart.
TEST_F(EnemyFightTest, AtItsPostItLooksRound) {
    ground();
    player({0, 1, -200});
    kit::EnemyCharacter& e = enemy({0, 0, 0});
    e.transform().setRotation(engine::Quaternion::identity());
    e.lookAroundAngle = 60;
    e.lookAroundSeconds = 2;
    auto heading = [&e] {
        const engine::Vector3 f = e.transform().forward();
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    };
    runSeconds(1);
    EXPECT_NEAR(heading(), 0, 0.1f);
    runSeconds(2);
    EXPECT_NEAR(heading(), 60, 0.1f);
    runSeconds(2);
    EXPECT_NEAR(heading(), 0, 0.1f);
    runSeconds(2);
    EXPECT_NEAR(heading(), -60, 0.1f);
    EXPECT_EQ(e.transform().position(), (engine::Vector3{0, 0, 0}));
}

}  // namespace
