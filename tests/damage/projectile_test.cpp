/*
 * Throws balls at walls, crates and players, and hands objects out of a pool, then checks the
 * outcome after simulated time. Each ball test builds its scene from components, sets the ball's
 * fields before the frames that matter, and reads back health, the overlay's arrows and floor, and
 * the splashes. The pool tests follow one object through Spawn, use and Destroy, with lifetimes
 * pinned by one run that ends just before the limit and one just after. UIDamage::mList and
 * Spawner::spawner are static, so scenes built within one test share them.
 */
#include "damage/projectile.h"

#include "damage/auto_despawn.h"
#include "damage/damage_overlay.h"
#include "damage/object_pool.h"
#include "damage/unit_health.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/shooter/player_health.h"
#include "kit/widgets/sprite_widget.h"
#include "tests/support/app_fixture.h"

using commando::Ball;
using commando::Spawner;
using commando::UIDamage;
using commando::UnitHealth;
using engine::GameObject;
using engine::Vector3;

namespace {

// A ball made of a trigger sphere; a thrower facing +x; a player with a unit health on a kinematic body.
class BallTest : public AppTest {
protected:
    // The model child sits 0.3 above the root, so it can be told apart from the root and has an
    // offset that a hit can clear. Owner, force and damage are left for the test to set before it
    // runs frames.
    GameObject& makeBall(Vector3 at) {
        GameObject& ball = make("Ball");
        ball.transform().setPosition(at);
        make("Model", &ball).transform().setLocalPosition({0, 0.3f, 0});
        auto& sphere = ball.addComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.2f;
        ball.addComponent<engine::Rigidbody>();  // taken away when the ball becomes active
        Ball& b = ball.addComponent<Ball>();
        // The setup function runs on each copy of the template, so the length of splashes is the
        // number of hits that took effect.
        b.hitTemplate = {"Splash", [this](GameObject& o) { splashes.emplace_back(o); }};
        return ball;
    }
    // The body is kinematic, so neither gravity nor the ball's contact shifts the player, and the
    // distance the ball must fly stays fixed.
    GameObject& makePlayer(Vector3 at) {
        GameObject& player = make("Player");
        player.setTag("Player");
        player.transform().setPosition(at);
        player.addComponent<engine::BoxCollider>();
        player.addComponent<engine::Rigidbody>().isKinematic = true;
        player.addComponent<UnitHealth>();
        return player;
    }
    UIDamage& makeOverlay() {
        GameObject& canvas = make("Damage Canvas");
        make("Flash", &canvas).addComponent<kit::SpriteWidget>();
        UIDamage& overlay = canvas.addComponent<UIDamage>();
        overlay.damageIndicator = {"Indicator", [](GameObject& o) { o.addComponent<commando::UIDamageIndicator>(); }};
        return overlay;
    }

    // This initializer runs before any test body. A yaw of 90 degrees turns the default +z facing
    // to +x, the line along which the tests place their targets.
    GameObject& thrower = [this]() -> GameObject& {
        GameObject& sentry = make("Sentry");
        sentry.transform().setPosition({0, 0, 0});
        sentry.transform().setEulerAngles({0, 90, 0});
        return sentry;
    }();
    // Nothing is erased from here, so a splash that has since been destroyed still counts.
    std::vector<engine::Ref<GameObject>> splashes;
};

TEST_F(BallTest, ABallWithoutAnOwnerLiesStillAndLosesItsBody) {
    GameObject& ball = makeBall({3, 0, 0});
    runSeconds(1);
    // Exact equality holds because without an ownerTransform nothing moves the ball. A body left
    // on it would let physics do so.
    EXPECT_EQ(ball.transform().position(), (Vector3{3, 0, 0}));
    EXPECT_EQ(ball.getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(ball.getComponent<Ball>()->mChild.get(), ball.child(0));
}

TEST_F(BallTest, AThrownBallFliesAlongItsOwnersFacingAsTheOwnerTurns) {
    GameObject& ball = makeBall({0, 0, 0});
    Ball& b = *ball.getComponent<Ball>();
    b.force = 6;
    b.ownerTransform = thrower;
    runSeconds(0.5f);
    // Force works as speed in units per second: 6 for 0.5 s gives 3. The tolerance leaves room for
    // about one frame's flight.
    EXPECT_NEAR(ball.transform().position().x, 3, 0.11f);
    thrower.transform().setEulerAngles({0, 0, 0});  // now facing +z
    // From here x must stand still while z grows from 0 to 3, which holds only if the ball reads
    // its owner's facing anew during flight instead of keeping the one from launch.
    const Vector3 turned = ball.transform().position();
    runSeconds(0.5f);
    EXPECT_NEAR(ball.transform().position().x, turned.x, 1e-4f);
    EXPECT_NEAR(ball.transform().position().z, 3, 0.11f);
}

TEST_F(BallTest, AHitLeavingThePlayerAt30ShowsTheOverlayWithFloor07) {
    UIDamage& overlay = makeOverlay();
    GameObject& player = makePlayer({4, 0, 0});
    GameObject& ball = makeBall({1, 0, 0});
    // The plain reference says nothing once the object is gone. The Ref turns false on
    // destruction, which the end of the test relies on.
    const engine::Ref<GameObject> thrown = ball;
    Ball& b = *ball.getComponent<Ball>();
    b.damage = 70;
    b.owner = "Sentry";
    b.ownerTransform = thrower;
    // One frame lets the ball find its child. Before that mChild is not yet there to be moved.
    runFrames(1);
    // Gives the child an offset that the hit has to reset to zero, as checked below.
    b.mChild->transform().setLocalPosition({0, 1, 0});
    runSeconds(0.5f);
    EXPECT_TRUE(b.collided);
    EXPECT_EQ(player.getComponent<UnitHealth>()->health, 30.0f);
    // The floor is the share of health lost: 100 - 70 leaves 30, and 1 - 30/100 is 0.7.
    EXPECT_NEAR(overlay.minAlpha, 0.7f, 1e-6f);
    ASSERT_EQ(UIDamage::mList.size(), 1u);
    // Despite its name, attackDirection holds the place the attack came from, here the thrower's
    // position.
    EXPECT_EQ(UIDamage::mList[0]->attackDirection, thrower.transform().position());
    // Accepts both states the shake can be in by now: still running, or finished with its repeats
    // used up.
    EXPECT_TRUE(UIDamage::shaking || overlay.shakeEffect.currentRepeats <= 0);
    EXPECT_EQ(b.mChild->transform().localPosition(), Vector3{});
    EXPECT_NE(ball.getComponent<engine::Rigidbody>(), nullptr);  // physics moves it now
    ASSERT_EQ(splashes.size(), 1u);
    // Together with the half second above this makes about 4.9 s since launch, and the ball is
    // still there. The next 0.2 s carry it past five.
    runSeconds(4.4f);
    EXPECT_TRUE(thrown);
    runSeconds(0.2f);
    EXPECT_FALSE(thrown);  // removed 5 s after the hit: it came from no pool
}

TEST_F(BallTest, AHitLeavingThePlayerAt50ShowsTheOverlayWithFloor0) {
    UIDamage& overlay = makeOverlay();
    // A start value other than 0 proves that the hit writes the floor and does not merely leave it
    // alone.
    overlay.minAlpha = 0.9f;
    GameObject& player = makePlayer({4, 0, 0});
    Ball& b = *makeBall({1, 0, 0}).getComponent<Ball>();
    b.damage = 50;
    b.ownerTransform = thrower;
    runSeconds(0.5f);
    EXPECT_EQ(player.getComponent<UnitHealth>()->health, 50.0f);
    // At 50 health the hit sets 0, not the 0.5 that the share of lost health would give. The arrow
    // is added all the same.
    EXPECT_EQ(overlay.minAlpha, 0.0f);
    EXPECT_EQ(UIDamage::mList.size(), 1u);
}

TEST_F(BallTest, OnlyTheFirstContactCounts) {
    GameObject& wall = make("Wall");
    wall.transform().setPosition({3, 0, 0});
    wall.addComponent<engine::BoxCollider>();
    wall.addComponent<engine::Rigidbody>().isKinematic = true;
    GameObject& player = makePlayer({8, 0, 0});
    Ball& b = *makeBall({1, 0, 0}).getComponent<Ball>();
    b.ownerTransform = thrower;
    runSeconds(0.5f);
    ASSERT_TRUE(b.collided);
    // The ball has to stop on the near side of the wall's centre, well short of the player at 8.
    EXPECT_LT(b.transform().position().x, 3.0f);
    // Overlapping the player now makes a second contact. Because collided is already set, it must
    // cost no health and leave no second splash.
    player.transform().setPosition(b.transform().position());  // the player walks into the ball
    runSeconds(0.5f);
    EXPECT_EQ(player.getComponent<UnitHealth>()->health, 100.0f);
    EXPECT_EQ(splashes.size(), 1u);
}

TEST_F(BallTest, StaticCoverStopsABallEvenWhereOneFramesFlightWouldCarryItThrough) {
    GameObject& wall = make("Wall");
    wall.transform().setPosition({3, 0, 0});
    wall.addComponent<engine::BoxCollider>().size = {0.1f, 3, 3};  // no body: plain level geometry
    GameObject& player = makePlayer({8, 0, 0});
    Ball& b = *makeBall({1, 0, 0}).getComponent<Ball>();
    // From x = 1 a single frame ends beyond 4, past the thin wall at 3. Checking for overlap only
    // at the end of each frame would miss it, so the path between must be tested.
    b.force = 200;  // more than 3 units a frame
    b.ownerTransform = thrower;
    runSeconds(0.5f);
    ASSERT_TRUE(b.collided);
    // The near face lies at 3 - 0.1/2 = 2.95. The ball's centre comes to rest there, not its edge,
    // which would put the centre 0.2 earlier.
    EXPECT_NEAR(b.transform().position().x, 2.95f, 1e-4f);
    EXPECT_EQ(player.getComponent<UnitHealth>()->health, 100.0f);
    EXPECT_EQ(splashes.size(), 1u);
}

TEST_F(BallTest, ATaggedObjectWithoutHealthTakesNothingAndTheRestOfTheHitGoesOn) {
    GameObject& crate = make("Crate");
    crate.setTag("Player");
    crate.transform().setPosition({3, 0, 0});
    crate.addComponent<engine::BoxCollider>();
    crate.addComponent<engine::Rigidbody>().isKinematic = true;
    Ball& b = *makeBall({1, 0, 0}).getComponent<Ball>();
    b.ownerTransform = thrower;
    runSeconds(0.5f);
    EXPECT_TRUE(b.collided);
    EXPECT_EQ(splashes.size(), 1u);
    // The tag alone does not promise a health component. Its absence must be passed over without
    // an error line, and the splash still appears.
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(BallTest, AMissionPlayerTakesTheHitOnTheShooterKitsHitPointsAndTheOverlayShowsIt) {
    UIDamage& overlay = makeOverlay();
    GameObject& player = make("Player");
    player.setTag("Player");
    player.transform().setPosition({4, 0, 0});
    player.addComponent<engine::BoxCollider>();
    player.addComponent<engine::Rigidbody>().isKinematic = true;
    // The collider sits on the root and the hit points on a child, so the hit has to look below
    // the object it touched.
    auto& health = make("Character", &player).addComponent<kit::PlayerHealth>();  // as the rig carries it
    Ball& b = *makeBall({1, 0, 0}).getComponent<Ball>();
    b.damage = 70;
    b.ownerTransform = thrower;
    runSeconds(0.5f);
    EXPECT_TRUE(b.collided);
    EXPECT_EQ(health.hitPoints, 30.0f);
    EXPECT_NEAR(overlay.minAlpha, 0.7f, 1e-6f);
    // The overlay also follows these hit points, so a single arrow shows that one hit is not
    // displayed twice.
    ASSERT_EQ(UIDamage::mList.size(), 1u);
    EXPECT_EQ(UIDamage::mList[0]->attackDirection, thrower.transform().position());
}

// The overlay follows the mission player's hit points (an enemy's bullet shows through them); a ball
// shows its own hit, so each ball that strikes adds one arrow, whether it flew into the player or
// lay where the player walked into it.
TEST_F(BallTest, EachBallThatStrikesAMissionPlayerAddsOneArrow) {
    struct Case {
        const char* how;
        bool thrown;
    };
    for (const Case& c : {Case{"thrown", true}, Case{"lying", false}}) {
        SCOPED_TRACE(c.how);
        // The list is static and would carry the first round's arrows into the second, upsetting
        // the counts.
        UIDamage::mList.clear();
        engine::Ref<GameObject> canvas = makeOverlay().gameObject();
        GameObject& player = make("Player");
        player.setTag("Player");
        player.transform().setPosition({4, 0, 0});
        player.addComponent<engine::BoxCollider>();
        player.addComponent<engine::Rigidbody>().isKinematic = true;
        auto& health = make("Character", &player).addComponent<kit::PlayerHealth>();
        runFrames(1);  // the overlay finds the player and follows its hit points
        // Damage dealt straight to the hit points, with no ball, shows through the overlay's
        // following and gives the first arrow.
        health.damage(10, {0, 0, 9});
        ASSERT_EQ(UIDamage::mList.size(), 1u);

        // The lying ball starts inside the player's box and has no owner, so its contact comes
        // without flight.
        engine::Ref<GameObject> ball = makeBall(c.thrown ? Vector3{1, 0, 0} : Vector3{4, 0, 0});
        Ball& b = *ball->getComponent<Ball>();
        b.damage = 20;
        if (c.thrown) b.ownerTransform = thrower;
        runSeconds(0.5f);
        EXPECT_TRUE(b.collided);
        // 100 - 10 - 20 = 70, so the ball's damage was taken once.
        EXPECT_EQ(health.hitPoints, 70.0f);
        // Were the ball's hit shown both by the ball and by the overlay's following, this would be
        // 3.
        ASSERT_EQ(UIDamage::mList.size(), 2u);
        // Without a thrower the arrow points back to the ball's own place.
        const Vector3 from = c.thrown ? thrower.transform().position() : Vector3{4, 0, 0};
        EXPECT_LT(engine::distance(UIDamage::mList[1]->attackDirection, from), 0.01f);

        // Both rounds use the same places and tags. Leftovers would meet the next ball or be found
        // by the next overlay, so all are destroyed and a frame is run to let that take effect.
        engine::destroy(player);
        engine::destroy(*ball);
        engine::destroy(*canvas);
        runFrames(1);
    }
}

// The pool is switched off while its caches are filled in, because the Spawner makes its copies
// from them when it becomes active. With the order reversed it would find no cache to fill.
class SpawnerTest : public AppTest {
protected:
    SpawnerTest() {
        pool.setActive(false);
        spawner = &pool.addComponent<Spawner>();
        kit::ObjectCache balls;
        balls.objectTemplate = ballTemplate;
        balls.cacheSize = 2;
        spawner->caches.push_back(balls);
        pool.setActive(true);
    }
    engine::Template ballTemplate{"Ball", [](GameObject& o) { o.addComponent<Ball>(); }};
    GameObject& pool = make("Pool");
    Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, SpawnHandsOutPooledCopiesAtThePlaceAndDestroyTakesThemBack) {
    EXPECT_EQ(Spawner::spawner.get(), spawner);
    ASSERT_EQ(pool.childCount(), 2);
    const engine::Quaternion turn = engine::Quaternion::euler(0, 45, 0);
    GameObject* first = Spawner::Spawn(ballTemplate, {1, 2, 3}, turn);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &pool);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(engine::angle(first->transform().rotation(), turn), 0, 1e-3f);
    EXPECT_TRUE(spawner->handedOut(*first));

    Spawner::Destroy(*first);
    // The return is checked after a frame. The object must be alive but inactive, and the child
    // count unchanged, so it was kept for reuse and not replaced.
    runFrames(1);
    EXPECT_TRUE(first->alive());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(spawner->handedOut(*first));
    EXPECT_EQ(pool.childCount(), 2);
}

TEST_F(SpawnerTest, WithEveryCopyOutSpawnLogsTheCacheSizeLineAndHandsOutAnActiveOne) {
    GameObject* a = Spawner::Spawn(ballTemplate, {}, {});
    GameObject* b = Spawner::Spawn(ballTemplate, {}, {});
    EXPECT_NE(a, b);
    EXPECT_FALSE(logged("Spawn of Ball exceeds cache size of 2! Reusing already active object."));
    GameObject* c = Spawner::Spawn(ballTemplate, {5, 0, 0}, {});
    EXPECT_TRUE(logged("Spawn of Ball exceeds cache size of 2! Reusing already active object."));
    // Copies go out in turn, so with both in use the third request wraps round to the first. It is
    // moved to the new place, and the pool does not grow.
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(pool.childCount(), 2);
}

TEST_F(SpawnerTest, ATemplateWithoutACacheIsCopiedAndDestroyOfAnUnpooledObjectDestroysIt) {
    const engine::Template rock{"Rock", [](GameObject&) {}};
    GameObject* copy = Spawner::Spawn(rock, {0, 1, 0}, {});
    ASSERT_NE(copy, nullptr);
    // No cache holds this template, so the copy is a fresh object outside the pool's hierarchy,
    // and Destroy really destroys it.
    EXPECT_EQ(copy->parent(), nullptr);
    engine::Ref<GameObject> kept = *copy;
    Spawner::Destroy(*copy);
    runFrames(1);
    EXPECT_FALSE(kept);

    // With the pool gone the static reference turns false, and Destroy has to manage without a
    // Spawner.
    engine::destroy(pool);
    runFrames(1);
    EXPECT_FALSE(Spawner::spawner);
    GameObject& stray = make("Stray");
    engine::Ref<GameObject> strayRef = stray;
    Spawner::Destroy(stray);  // no pool at all
    runFrames(1);
    EXPECT_FALSE(strayRef);
}

TEST_F(SpawnerTest, APooledBallGoesBackToThePoolFiveSecondsAfterItWasHandedOut) {
    GameObject* ball = Spawner::Spawn(ballTemplate, {}, {});
    runSeconds(4.9f);
    EXPECT_TRUE(ball->activeSelf());
    runSeconds(0.2f);
    EXPECT_TRUE(ball->alive());
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FALSE(spawner->handedOut(*ball));
    // Handed out again, it lives its five seconds again.
    EXPECT_EQ(Spawner::Spawn(ballTemplate, {}, {}), pool.child(1));
    // The turn moves on even though the first copy is free again: child 1 goes out first, then
    // this ball.
    EXPECT_EQ(Spawner::Spawn(ballTemplate, {}, {}), ball);
    runSeconds(4.9f);
    EXPECT_TRUE(ball->activeSelf());
}

TEST_F(SpawnerTest, APooledObjectWithAutoDespawnGoesBackAfterItsTimeEachTimeItIsHandedOut) {
    GameObject& holder = make("Splash Pool");
    holder.setActive(false);
    Spawner& splashes = holder.addComponent<Spawner>();
    kit::ObjectCache cache;
    cache.objectTemplate = {"Splash", [](GameObject& o) { o.addComponent<commando::AutoDespawn>().time = 1; }};
    cache.cacheSize = 1;
    splashes.caches.push_back(cache);
    holder.setActive(true);
    for (int round = 0; round < 3; ++round) {
        GameObject* splash = Spawner::Spawn(cache.objectTemplate, {}, {});
        // With one copy in the cache, each round must receive the same object. Its timer therefore
        // has to start afresh on every hand-out, or later rounds would end early or not at all.
        ASSERT_EQ(splash, holder.child(0));
        runSeconds(0.9f);
        EXPECT_TRUE(splash->activeSelf()) << "round " << round;
        runSeconds(0.2f);
        EXPECT_FALSE(splash->activeSelf()) << "round " << round;
    }
    // The line would appear if a round had asked for the copy before it was back.
    EXPECT_FALSE(logged("Spawn of Splash exceeds cache size of 1! Reusing already active object."));
}

TEST_F(SpawnerTest, AutoDespawnRemovesItsObjectThroughThePoolAfterItsTime) {
    // This object never came from a pool, so its removal means destruction and the Ref turns
    // false.
    engine::Ref<GameObject> loose = make("Smoke");
    loose->addComponent<commando::AutoDespawn>().time = 2;
    runSeconds(1.9f);
    EXPECT_TRUE(loose);
    runSeconds(0.2f);
    EXPECT_FALSE(loose);
}

}  // namespace
