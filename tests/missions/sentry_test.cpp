/*
 * Tests both sides of a sentry fight, and the helpers they use. In the first fixture a sentry
 * spots a tagged player through its trigger sphere, turns to it and throws balls from a template,
 * whose setup function records each shot for the tests to examine. In the second a camera fires
 * along the pointer's ray at an enemy whose health component takes the damage. Both advance by
 * running frames, so a change to an object or to the input shows its effect only after the next
 * frame. The remaining tests call the random draw and the damage arithmetic directly at the ends
 * of the integer range.
 */
#include <algorithm>
#include <climits>
#include <set>

#include "damage/projectile.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "missions/sentry.h"
#include "missions/sentry_health.h"
#include "missions/sentry_shooting.h"
#include "tests/support/app_fixture.h"

using commando::Ball;
using commando::Damager;
using commando::Enemy;
using commando::EnemyHealth;
using engine::GameObject;
using engine::Vector3;

namespace {

// A sentry at the origin with a trigger range of 10 and a ball template that records each shot.
class EnemyTest : public AppTest {
protected:
    EnemyTest() {
        auto& range = sentry.addComponent<engine::SphereCollider>();
        range.isTrigger = true;
        range.radius = 10;
        enemy = &sentry.addComponent<Enemy>();
        // Runs for each ball thrown, so adding to shots here also stamps the shot with the game
        // time of its frame.
        enemy->weapon = {"Ball", [this](GameObject& o) {
                             shots.push_back({o.addComponent<Ball>(), engine::Time::time()});
                         }};
        player.setTag("Player");
        player.addComponent<engine::BoxCollider>();
        player.addComponent<engine::Rigidbody>().isKinematic = true;
    }
    struct Shot {
        // A ball is removed while its record stays in the list, so the reference has to be tested
        // before it is used.
        engine::Ref<Ball> ball;
        float time;
    };

    GameObject& sentry = make("Sentry");
    GameObject& player = make("Player");
    Enemy* enemy = nullptr;
    std::vector<Shot> shots;
};

// The target is inside the trigger radius of 10, so it is spotted, yet too far to be fired at; the
// next test gets shots at a distance of 3. Ten seconds is twice the longest gap between shots, so
// a missing shot is not just a late one.
TEST_F(EnemyTest, ATargetSixUnitsAwayIsTrackedButNeverFiredAt) {
    player.transform().setPosition({6, 2, 0});
    runSeconds(10);
    EXPECT_TRUE(enemy->enemySpotted);
    EXPECT_EQ(enemy->enemy.get(), &player);
    const Vector3 facing = sentry.transform().forward();
    EXPECT_NEAR(facing.x, 1, 1e-4f);  // turned about the vertical only: no tilt toward the raised target
    EXPECT_NEAR(facing.y, 0, 1e-4f);
    EXPECT_NEAR(enemy->mRot.y, 90, 1e-3f);
    EXPECT_TRUE(shots.empty());
}

TEST_F(EnemyTest, InRangeShotsComeOneToFiveWholeSecondsApartWithDamageFiveToTen) {
    player.transform().setPosition({0, 0, 3});
    std::set<int> damages, gaps;
    // Each ball's damage is read in the frame it was thrown (balls are removed after 5 s).
    for (int frame = 0; frame < 300 * 60; ++frame) {
        // Shots from this index on were thrown in the frame about to run, so their balls still
        // exist when the damage is read.
        const std::size_t before = shots.size();
        runFrames(1);
        for (std::size_t i = before; i < shots.size(); ++i) {
            ASSERT_TRUE(shots[i].ball);
            damages.insert(shots[i].ball->damage);
            EXPECT_EQ(shots[i].ball->ownerTransform.get(), &sentry);
        }
    }
    // Even if each gap were the longest, 5 s and a frame, 300 s would hold more than 50 shots, so
    // this does not depend on luck.
    ASSERT_GT(shots.size(), 40u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        // The first frame past nextAttack: a whole number of seconds and at most a frame more.
        const float gap = shot.time - shots[i - 1].time;
        const int whole = static_cast<int>(gap);
        // A gap of 3.016 s leaves 0.016, within one frame of 0.0167 plus rounding. A shot that
        // came early, after 2.99 s, would leave 0.99 and fail.
        EXPECT_LE(gap - static_cast<float>(whole), 1.0f / 60 + 1e-3f) << gap;
        gaps.insert(whole);
    }
    // Both ends are drawn: the draws include them.
    EXPECT_EQ(gaps, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(*damages.begin(), 5);
    EXPECT_EQ(*damages.rbegin(), 10);
    // Six different whole numbers with 5 the smallest and 10 the largest means each value between
    // was drawn too.
    EXPECT_EQ(damages.size(), 6u);
}

TEST_F(EnemyTest, ShotsAppearAtTheSpawnPointAndStopWhenTheTargetLeaves) {
    GameObject& muzzle = make("Muzzle", &sentry);
    // Straight above the sentry, so its turning about the vertical does not move the point and the
    // expected position stays exact.
    muzzle.transform().setLocalPosition({0, 1, 0});
    enemy->weaponSpawnPoint = muzzle;
    std::vector<engine::Ref<GameObject>> placed;
    enemy->weapon = {"Ball", [&placed](GameObject& o) {
                         o.addComponent<Ball>().force = 0;  // stays where it appeared
                         placed.emplace_back(o);
                     }};
    player.transform().setPosition({0, 0, 3});
    // Enough for the target to be spotted and the first ball thrown, and far less than the
    // shortest gap of 1 s, so exactly one ball is expected.
    runFrames(3);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->transform().position(), (Vector3{0, 1, 0}));
    // Beyond the trigger radius of 10. The 10 s that follow outlast the longest gap, so a sentry
    // still firing would have thrown again.
    player.transform().setPosition({0, 0, 30});
    runSeconds(10);
    EXPECT_FALSE(enemy->enemySpotted);
    EXPECT_EQ(enemy->enemy.get(), &player);  // the last target is kept
    EXPECT_EQ(placed.size(), 1u);
}

TEST_F(EnemyTest, OtherTagsAreNotTargets) {
    // Replaces the fixture's tag before the first frame runs, so the sentry never meets the body
    // as a player.
    player.setTag("Untagged");
    player.transform().setPosition({0, 0, 3});
    runSeconds(3);
    EXPECT_FALSE(enemy->enemySpotted);
    EXPECT_TRUE(shots.empty());
}

TEST(RandomIncluding, DrawsFromBothEndsAndNeverOverflows) {
    engine::App app;
    EXPECT_EQ(commando::randomIncluding(5, 5), 5);
    // A reversed range returns its first argument.
    EXPECT_EQ(commando::randomIncluding(7, 3), 7);
    std::set<int> top;
    // INT_MAX itself must be drawn, so the upper end cannot be made exclusive by adding one: that
    // sum would overflow.
    for (int i = 0; i < 200; ++i) top.insert(commando::randomIncluding(INT_MAX - 1, INT_MAX));
    EXPECT_EQ(top, (std::set<int>{INT_MAX - 1, INT_MAX}));
}

// The main camera at the origin looking along +z at an enemy 10 units ahead; the pointer in the middle.
class DamagerTest : public AppTest {
protected:
    DamagerTest() {
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        damager = &camera.addComponent<Damager>();
        source = &camera.addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        damager->source = *source;
        damager->Shot = engine::AudioClip::create("shot", 0.3f);
        target.setTag("Enemy");
        target.transform().setPosition({0, 0, 10});
        target.addComponent<engine::BoxCollider>();
        health = &target.addComponent<EnemyHealth>();
        health->Health = 30;
        app.input().movePointer({640, 360});
        runFrames(1);
    }
    // The press and the release each get a frame, so the next call counts as a new press and a
    // loop of calls gives one shot per call.
    void fire() {
        app.input().pressMouse(0);
        runFrames(1);
        app.input().releaseMouse(0);
        runFrames(1);
    }

    GameObject& camera = make("Main Camera");
    GameObject& target = make("Sentry");
    Damager* damager = nullptr;
    engine::AudioSource* source = nullptr;
    EnemyHealth* health = nullptr;
};

TEST_F(DamagerTest, ThreeHitsOfTheDefaultPowerTake30HitPointsToZeroAndAFourthBelow) {
    // Each hit takes 10. Health is not held at zero and the enemy stays in place to be hit, so the
    // fourth shot gives -10 and is heard like the others.
    for (int expected : {20, 10, 0, -10}) {
        fire();
        EXPECT_EQ(health->Health, expected);
    }
    EXPECT_EQ(source->playCount(), 4);
    EXPECT_EQ(source->clip, damager->Shot);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(DamagerTest, HoldingFireHitsOnceAndAMissHitsNothing) {
    app.input().pressMouse(0);
    runFrames(5);
    EXPECT_EQ(health->Health, 20);
    // The button goes up before the pointer moves to the corner, so the shot that misses is a
    // fresh press and not the rest of the held one.
    app.input().releaseMouse(0);
    app.input().movePointer({10, 10});
    runFrames(1);
    fire();
    EXPECT_EQ(health->Health, 20);
}

TEST_F(DamagerTest, ARayOnAnObjectNotTaggedEnemyPlaysNothingAndSendsNothing) {
    target.setTag("Untagged");
    fire();
    EXPECT_EQ(health->Health, 30);
    EXPECT_EQ(source->playCount(), 0);
}

TEST_F(DamagerTest, AnEnemyWithoutAReceiverIsAnErrorLine) {
    engine::destroy(*health);
    // Lets the removal take effect, so the shot finds an object tagged as an enemy with nothing on
    // it to take the damage.
    runFrames(1);
    fire();
    EXPECT_EQ(errorLines().size(), 1u);
}

// INT_MIN + 5 less 10 would pass the lower end and is held at INT_MIN. Negative damage adds
// health, so INT_MAX - 1 plus 10 is held at INT_MAX.
TEST(EnemyHealthDamage, SaturatesAtTheEndsOfAnInteger) {
    engine::App app;
    app.scenes().add("test", 100, [](engine::Scene&) {});
    app.scenes().openNow("test");
    EnemyHealth& health = app.world().createObject("Sentry").addComponent<EnemyHealth>();
    health.Health = INT_MIN + 5;
    health.GetDamage(10);
    EXPECT_EQ(health.Health, INT_MIN);
    health.Health = INT_MAX - 1;
    health.GetDamage(-10);
    EXPECT_EQ(health.Health, INT_MAX);
}

}  // namespace
