/*
 * Tests the physics world through whole scenes and, for overlap and penetration, on bare shapes.
 * Fixture helpers build trigger zones, kinematic walkers and ground, each with a component that
 * counts its physics events; a test runs fixed steps of 0.02 s and then reads the counts, or casts
 * rays. Where a table of cases builds its own objects, the scene "test" is reopened for each case,
 * so that nothing is left from the one before. Two tests compare the world's answers with a plain
 * check of every pair or collider, on layouts drawn from a fixed seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// Counts the physics events its object receives.
class ContactRecorder : public Component {
    ENGINE_COMPONENT(ContactRecorder)
public:
    int enters = 0, stays = 0, exits = 0, contacts = 0;
    // Kept as a name rather than a pointer, so it can still be read after the other object is
    // destroyed.
    std::string lastOther;
    Contact lastContact;

    void onTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = other.name();
    }
    void onTriggerStay(Collider& other) override {
        ++stays;
        lastOther = other.name();
    }
    void onTriggerExit(Collider& other) override {
        ++exits;
        lastOther = other.name();
    }
    void onContact(const Contact& contact) override {
        ++contacts;
        lastContact = contact;
    }
};

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTest : public AppTest {
protected:
    // A static trigger box, as level design places zones.
    GameObject& zone(std::string name, Vector3 at, Vector3 size = {2, 2, 2}) {
        GameObject& o = make(std::move(name));
        o.transform().setPosition(at);
        auto& box = o.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        // No body is added: a zone gets its events only through the body of whatever enters it.
        o.addComponent<ContactRecorder>();
        return o;
    }
    // A kinematic sphere, as the player rig carries.
    GameObject& walker(std::string name, Vector3 at) {
        GameObject& o = make(std::move(name));
        o.transform().setPosition(at);
        // Kinematic, so gravity and forces leave it where the test puts it; its sphere has the
        // default radius of 0.5 and is solid, not a trigger.
        o.addComponent<Rigidbody>().isKinematic = true;
        o.addComponent<SphereCollider>();
        o.addComponent<ContactRecorder>();
        return o;
    }
    // A solid box with no body, its top face at height 0.
    GameObject& ground(Vector3 at = {}, Vector3 size = {40, 1, 40}) {
        GameObject& o = make("ground");
        // The centre goes half the height down: for size.y = 1 it lies at -0.5 and the top face at
        // 0.
        o.transform().setPosition(at + Vector3{0, -0.5f * size.y, 0});
        o.addComponent<BoxCollider>().size = size;
        o.addComponent<ContactRecorder>();
        return o;
    }
    static ContactRecorder& events(GameObject& o) { return *o.getComponent<ContactRecorder>(); }
};

// The zone reaches to x = 1 and the sphere, centred at 0.5, touches that face from inside. The
// step of the enter also sends a stay, so 10 steps give 10 stays, not 9; the step that finds the
// two apart sends an exit and no stay, so the count remains 10.
TEST_F(PhysicsTest, TriggerEntersOnceStaysEveryStepAndExitsOnLeaving) {
    GameObject& area = zone("area", {});
    GameObject& player = walker("player", {0.5f, 0, 0});

    runPhysicsSteps(10);
    for (GameObject* side : {&area, &player}) {
        EXPECT_EQ(events(*side).enters, 1) << side->name();
        EXPECT_EQ(events(*side).stays, 10) << side->name();
        EXPECT_EQ(events(*side).exits, 0) << side->name();
    }
    EXPECT_EQ(events(area).lastOther, "player");
    EXPECT_EQ(events(player).lastOther, "area");

    player.transform().setPosition({10, 0, 0});
    runPhysicsSteps(5);
    for (GameObject* side : {&area, &player}) {
        EXPECT_EQ(events(*side).exits, 1) << side->name();
        EXPECT_EQ(events(*side).stays, 10) << side->name();
        EXPECT_EQ(events(*side).enters, 1) << side->name();
    }
}

TEST_F(PhysicsTest, EveryWayOfLeavingEndsTheOverlapOnce) {
    struct Case {
        const char* name;
        std::function<void(GameObject& area, GameObject& player)> leave;
    };
    // Each case ends the same overlap in another way. Switching the body off counts as leaving
    // although the sphere stays in place, because a pair with no body on either side sends no
    // events.
    const std::vector<Case> cases = {
        {"walks out", [](GameObject&, GameObject& p) { p.transform().setPosition({10, 0, 0}); }},
        {"player collider off", [](GameObject&, GameObject& p) { p.getComponent<SphereCollider>()->setEnabled(false); }},
        {"zone collider off", [](GameObject& a, GameObject&) { a.getComponent<BoxCollider>()->setEnabled(false); }},
        {"player deactivated", [](GameObject&, GameObject& p) { p.setActive(false); }},
        {"player destroyed", [](GameObject&, GameObject& p) { destroy(p); }},
        {"player body off", [](GameObject&, GameObject& p) { p.getComponent<Rigidbody>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.scenes().openNow("test");
        GameObject& area = zone("area", {});
        GameObject& player = walker("player", {});
        runPhysicsSteps(3);
        c.leave(area, player);
        // A destroyed player exists until its frame ends, so a stay may still come right after
        // leaving. The count is taken two steps later and must then stand still.
        runPhysicsSteps(2);
        ContactRecorder& seen = events(area);
        int stays = seen.stays;
        runPhysicsSteps(5);
        EXPECT_EQ(seen.exits, 1);
        EXPECT_EQ(seen.lastOther, "player");
        EXPECT_EQ(seen.stays, stays);
        EXPECT_EQ(seen.enters, 1);
    }
}

// Zones switch their own collider off from inside a stay once they are done.
class ClosingZone : public ContactRecorder {
    ENGINE_COMPONENT(ClosingZone)
public:
    int exitsInsideStay = -1;
    void onTriggerStay(Collider& other) override {
        // The base call comes first because it raises stays, which the next line tests.
        ContactRecorder::onTriggerStay(other);
        if (stays != 3) return;
        getComponent<BoxCollider>()->setEnabled(false);
        // Read right after switching off: 0 here means the exit waits until this hook has
        // returned.
        exitsInsideStay = exits;
    }
};

TEST_F(PhysicsTest, ASwitchedOffZoneExitsOnceItsHookReturnsAndDropsTheRestOfItsStep) {
    GameObject& area = make("area");
    area.addComponent<BoxCollider>().isTrigger = true;
    ClosingZone& zone = area.addComponent<ClosingZone>();
    GameObject& player = walker("player", {});
    // Six steps, but the zone closes in the third. It gets its third stay, the player's stay of
    // that step is dropped, and both then get one exit.
    runPhysicsSteps(6);
    EXPECT_EQ(zone.stays, 3);
    EXPECT_EQ(zone.exitsInsideStay, 0);  // the exit comes once the stay hook has returned
    EXPECT_EQ(zone.exits, 1);
    EXPECT_EQ(events(player).exits, 1);
    EXPECT_EQ(events(player).stays, 2);  // the zone's side came first in the step it closed
}

// A zone that is switched off until something walks into it.
class WakingZone : public ContactRecorder {
    ENGINE_COMPONENT(WakingZone)
public:
    bool startedHook = false;
    void onStarted() override { startedHook = true; }
    void onTriggerEnter(Collider& other) override {
        ContactRecorder::onTriggerEnter(other);
        // The event arrives although the component is disabled; setEnabled takes effect in this
        // same step, while onStarted has to wait for the next frame, since starting comes before
        // physics in a frame.
        setEnabled(true);
    }
};

TEST_F(PhysicsTest, EventsReachComponentsThatAreDisabledOrNotYetStarted) {
    GameObject& area = make("area");
    area.addComponent<BoxCollider>().isTrigger = true;
    WakingZone& zone = area.addComponent<WakingZone>();
    zone.setEnabled(false);
    GameObject& player = walker("player", {10, 0, 0});
    runPhysicsSteps(2);
    EXPECT_FALSE(zone.startedHook);

    player.transform().setPosition({});
    runPhysicsSteps(1);
    EXPECT_EQ(zone.enters, 1);
    EXPECT_TRUE(zone.enabled());
    EXPECT_FALSE(zone.startedHook);  // enabled inside this frame's physics: it starts in the next one
    runFrames(1);
    EXPECT_TRUE(zone.startedHook);
}

TEST_F(PhysicsTest, NoStaysWhileTimeIsFrozen) {
    GameObject& area = zone("area", {});
    walker("player", {});
    runPhysicsSteps(3);
    // At scale 0 the 30 frames pass without a physics step. The pair is remembered meanwhile, so
    // going on adds 2 stays to the 3 and no second enter.
    Time::setScale(0);
    runFrames(30);
    EXPECT_EQ(events(area).stays, 3);
    Time::setScale(1);
    runPhysicsSteps(2);
    EXPECT_EQ(events(area).stays, 5);
    EXPECT_EQ(events(area).enters, 1);
}

TEST_F(PhysicsTest, TriggerPairsNeedABodyOnOneSideAndTwoDifferentBodies) {
    struct Case {
        const char* name;
        std::function<void()> place;  // puts something overlapping the zone "area"
        int enters;
    };
    // A zone has no body, so another static collider, solid or trigger, gives no events. A body on
    // the other side is enough, even when that collider is a trigger too.
    const std::vector<Case> cases = {
        {"static solid", [this] { make("crate").addComponent<BoxCollider>(); }, 0},
        {"static trigger", [this] { zone("other zone", {}); }, 0},
        {"kinematic solid", [this] { walker("player", {}); }, 1},
        {"trigger on a body", [this] { walker("player", {}).getComponent<SphereCollider>()->isTrigger = true; }, 1},
        {"dynamic solid resting in it",
         [this] {
             // The ground's box also reaches into the zone, but it has no body, so the ball's
             // enter is the only one.
             ground();
             GameObject& ball = make("ball");
             ball.transform().setPosition({0, 0.5f, 0});
             ball.addComponent<Rigidbody>();
             ball.addComponent<SphereCollider>();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.scenes().openNow("test");
        GameObject& area = zone("area", {});
        c.place();
        runPhysicsSteps(3);
        EXPECT_EQ(events(area).enters, c.enters);
        EXPECT_EQ(events(area).stays, 3 * c.enters);
    }
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverMeetEachOther) {
    GameObject& rig = walker("rig", {});
    // The sensor has no body of its own and belongs to the one on its parent. Both spheres share
    // one centre, so only that common body keeps them from meeting.
    GameObject& sensor = make("sensor", &rig);
    sensor.addComponent<SphereCollider>().isTrigger = true;
    sensor.addComponent<ContactRecorder>();
    runPhysicsSteps(3);
    EXPECT_EQ(events(sensor).enters, 0);
    EXPECT_EQ(events(rig).enters, 0);
}

TEST_F(PhysicsTest, FallingBodyTouchesTheGroundOnceAndRestsOnIt) {
    GameObject& floor = ground();
    GameObject& ball = make("ball");
    ball.transform().setPosition({0, 3, 0});
    Rigidbody& body = ball.addComponent<Rigidbody>();
    ball.addComponent<SphereCollider>();
    ball.addComponent<ContactRecorder>();

    runPhysicsSteps(1);
    // Velocity is changed first and the new one moves the body in the same step: -9.81 * 0.02 =
    // -0.1962, then 3 - 0.1962 * 0.02 = 2.9961. Moving with the old velocity would leave it at 3.
    EXPECT_NEAR(body.velocity.y, -9.81f * 0.02f, 1e-5f);
    EXPECT_NEAR(ball.transform().position().y, 3 - 9.81f * 0.02f * 0.02f, 1e-5f);

    // 150 steps are 3 s; the fall of 2.5 units takes about 0.7 s, the rest is spent on the ground,
    // which must not count as new contacts.
    runPhysicsSteps(150);
    EXPECT_EQ(events(ball).contacts, 1);
    EXPECT_EQ(events(floor).contacts, 1);
    const Contact& hit = events(ball).lastContact;
    // Each side sees the contact from its own end: thisCollider is its own, and the normal points
    // from the other collider towards it, up for the ball and down for the floor.
    EXPECT_EQ(hit.thisCollider, ball.getComponent<Collider>());
    EXPECT_EQ(hit.other, floor.getComponent<Collider>());
    expectNear(hit.normal, Vector3::up(), 1e-4f);
    // Positive because it is the other's velocity less the ball's own: 0 - (-7) for a ball that
    // lands at about sqrt(2 * 9.81 * 2.5) = 7.
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);  // fell about 2.5 units
    EXPECT_NEAR(hit.point.y, 0, 0.05f);
    expectNear(events(floor).lastContact.normal, -Vector3::up(), 1e-4f);
    EXPECT_EQ(events(floor).lastContact.other, ball.getComponent<Collider>());

    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(body.velocity.magnitude(), 0, 0.25f);
}

TEST_F(PhysicsTest, BodiesOfEveryShapeComeToRestOnTheGround) {
    struct Case {
        const char* name;
        std::function<GameObject&()> build;  // returns the object whose height is checked
        float restingHeight;
    };
    auto body = [this](Vector3 at) -> GameObject& {
        GameObject& o = make("body");
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>();
        return o;
    };
    const std::vector<Case> cases = {
        {"sphere", [&]() -> GameObject& {
             ground();
             GameObject& o = body({0, 2, 0});
             o.addComponent<SphereCollider>();
             return o;
         }, 0.5f},
        {"box", [&]() -> GameObject& {
             ground();
             GameObject& o = body({0, 2, 0});
             o.addComponent<BoxCollider>();
             return o;
         }, 0.5f},
        {"capsule", [&]() -> GameObject& {
             ground();
             GameObject& o = body({0, 2, 0});
             o.addComponent<CapsuleCollider>();
             return o;
         }, 1.0f},
        {"box standing on its edge", [&]() -> GameObject& {
             ground();
             GameObject& o = body({0, 2, 0});
             // Bodies do not tip over here: the box stays on its edge, with half the diagonal of a
             // unit square, sqrt(2) / 2 = 0.7071, below its centre.
             o.transform().setEulerAngles({0, 0, 45});
             o.addComponent<BoxCollider>();
             return o;
         }, 0.7071f},
        {"body added after its collider", [&]() -> GameObject& {
             ground();
             GameObject& o = make("body");
             o.transform().setPosition({0, 2, 0});
             o.addComponent<SphereCollider>();
             o.addComponent<Rigidbody>();
             return o;
         }, 0.5f},
        {"collider on a child of the body", [&]() -> GameObject& {
             ground();
             GameObject& o = body({0, 3, 0});
             GameObject& part = make("part", &o);
             part.transform().setLocalPosition({0, -1, 0});
             part.addComponent<BoxCollider>();
             return o;
         }, 1.5f},
        {"on the seam of two ground boxes", [&]() -> GameObject& {
             // The two boxes meet at x = 0, right under the sphere. Contact with both must neither
             // push it sideways nor hold it higher than one box would.
             ground({-5, 0, 0}, {10, 1, 10});
             ground({5, 0, 0}, {10, 1, 10});
             GameObject& o = body({0, 2, 0});
             o.addComponent<SphereCollider>();
             return o;
         }, 0.5f},
        {"on a kinematic platform", [&]() -> GameObject& {
             GameObject& platform = make("platform");
             platform.transform().setPosition({0, -0.5f, 0});
             platform.addComponent<Rigidbody>().isKinematic = true;
             platform.addComponent<BoxCollider>().size = {10, 1, 10};
             GameObject& o = body({0, 2, 0});
             o.addComponent<SphereCollider>();
             return o;
         }, 0.5f},
        {"on another body", [&]() -> GameObject& {
             ground();
             body({0, 0.5f, 0}).addComponent<BoxCollider>();
             GameObject& o = body({0, 3, 0});
             o.addComponent<BoxCollider>();
             return o;
         }, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.scenes().openNow("test");
        GameObject& o = c.build();
        runPhysicsSteps(200);
        EXPECT_NEAR(o.transform().position().y, c.restingHeight, 0.03f);
        EXPECT_NEAR(o.transform().position().x, 0, 1e-3f);
        EXPECT_NEAR(o.getComponent<Rigidbody>()->velocity.magnitude(), 0, 0.25f);
    }
}

TEST_F(PhysicsTest, ForcesChangeVelocityByModeMassAndDrag) {
    struct Case {
        const char* name;
        ForceMode mode;
        Vector3 force;
        float drag;
        bool kinematic;
        float velocityX;  // after one step
    };
    // Worked for mass 2 and a step of 0.02 s: the impulse gives 2 / 2 = 1, the force 100 / 2 *
    // 0.02 = 1, the acceleration 50 * 0.02 = 1, and drag leaves 10 * (1 - 5 * 0.02) = 9.
    const std::vector<Case> cases = {
        {"velocity change ignores mass", ForceMode::VelocityChange, {2, 0, 0}, 0, false, 2},
        {"impulse divides by mass", ForceMode::Impulse, {2, 0, 0}, 0, false, 1},
        {"force acts over one step", ForceMode::Force, {100, 0, 0}, 0, false, 1},
        {"acceleration ignores mass", ForceMode::Acceleration, {50, 0, 0}, 0, false, 1},
        {"drag takes its share per second", ForceMode::VelocityChange, {10, 0, 0}, 5, false, 9},
        {"kinematic bodies ignore forces", ForceMode::VelocityChange, {10, 0, 0}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.scenes().openNow("test");
        GameObject& o = make("body");
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.mass = 2;
        body.useGravity = false;
        body.drag = c.drag;
        body.isKinematic = c.kinematic;
        runPhysicsSteps(1);
        body.addForce(c.force, c.mode);
        runPhysicsSteps(1);
        EXPECT_NEAR(body.velocity.x, c.velocityX, 1e-4f);
        // Uses the velocity after force and drag: the drag case moves 9 * 0.02 = 0.18, not 0.2.
        EXPECT_NEAR(o.transform().position().x, c.velocityX * 0.02f, 1e-5f);
    }
}

TEST_F(PhysicsTest, FrozenAxesKeepTheirPosition) {
    GameObject& o = make("body");
    Rigidbody& body = o.addComponent<Rigidbody>();
    // Gravity is still on; the frozen axis must drop its velocity as well, or it would build up
    // unseen.
    body.freezePositionY = true;
    body.addForce({1, 0, 0}, ForceMode::VelocityChange);
    runPhysicsSteps(10);
    EXPECT_EQ(o.transform().position().y, 0);
    EXPECT_EQ(body.velocity.y, 0);
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderInTheMask) {
    // Crates are unit boxes on the x axis, so a ray from the origin hits each half a unit before
    // its centre: at 2.5, 4.5, 9.5 and 14.5 for those at 3, 5, 10 and 15.
    auto crate = [&](std::string name, float x, int layer, bool trigger) -> Collider& {
        GameObject& o = make(std::move(name));
        o.transform().setPosition({x, 0, 0});
        o.setLayer(layer);
        auto& box = o.addComponent<BoxCollider>();
        box.isTrigger = trigger;
        return box;
    };
    Collider& near = crate("near", 5, 0, false);
    Collider& middle = crate("middle", 10, 1, false);
    crate("far", 15, 2, false);
    Collider& zone = crate("zone", 3, 0, true);
    GameObject& ball = make("ball");
    ball.transform().setPosition({0, 0, 8});
    Collider& sphere = ball.addComponent<SphereCollider>();
    GameObject& pole = make("pole");
    pole.transform().setPosition({0, 0, -8});
    // With its default size it stands upright, 0.5 in radius and 1 from centre to top, which gives
    // 7.5 from the side and 5 - 1 = 4 from above.
    Collider& capsule = pole.addComponent<CapsuleCollider>();

    struct Case {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        TriggerHits triggers;
        Collider* expected;
        float distance;
        Vector3 normal;
    };
    // The case that skips layer 0 has a direction of length 2 and still expects 9.5, so distances
    // are in units, not in multiples of the direction. The ray that starts inside the near crate
    // must not report that crate.
    const std::vector<Case> cases = {
        {"nearest", {}, {1, 0, 0}, 100, PhysicsWorld::allLayers, TriggerHits::Ignore, &near, 4.5f, {-1, 0, 0}},
        {"mask skips layer 0", {}, {2, 0, 0}, 100, (1 << 1) | (1 << 2), TriggerHits::Ignore, &middle, 9.5f, {-1, 0, 0}},
        {"triggers when asked", {}, {1, 0, 0}, 100, PhysicsWorld::allLayers, TriggerHits::Collide, &zone, 2.5f, {-1, 0, 0}},
        {"too short", {}, {1, 0, 0}, 4, PhysicsWorld::allLayers, TriggerHits::Ignore, nullptr, 0, {}},
        {"pointing away", {}, {-1, 0, 0}, 100, PhysicsWorld::allLayers, TriggerHits::Ignore, nullptr, 0, {}},
        {"starting inside", {5, 0, 0}, {0, 1, 0}, 100, PhysicsWorld::allLayers, TriggerHits::Ignore, nullptr, 0, {}},
        {"empty mask", {}, {1, 0, 0}, 100, 0, TriggerHits::Ignore, nullptr, 0, {}},
        {"sphere", {0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::allLayers, TriggerHits::Ignore, &sphere, 7.5f, {0, 0, -1}},
        {"capsule side", {}, {0, 0, -1}, 100, PhysicsWorld::allLayers, TriggerHits::Ignore, &capsule, 7.5f, {0, 0, 1}},
        {"capsule end", {0, 5, -8}, {0, -1, 0}, 100, PhysicsWorld::allLayers, TriggerHits::Ignore, &capsule, 4, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        expectNear(hit.normal, c.normal, 1e-4f);
        // The direction has to be normalized here, or the case with length 2 would expect the
        // point at x = 19.
        expectNear(hit.point, c.origin + c.direction.normalized() * c.distance, 1e-4f);
    }
}

TEST_F(PhysicsTest, RaycastSeesCollidersWhereTheyStandNow) {
    GameObject& crate = make("crate");
    crate.addComponent<BoxCollider>();
    runPhysicsSteps(1);
    // No step follows the move. At its old place the crate would surround the ray's origin and not
    // be hit, so a stale position would fail the test.
    crate.transform().setPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.gameObject(), &crate);
}

TEST(PhysicsShapes, OverlapTestsMatchTheSolids) {
    Quaternion none = Quaternion::identity();
    // Turned about y, so that a side faces along the diagonal, 1 from the centre. The other box's
    // corner is 0.8 * 1.414 = 1.13 away when that box is centred at 1.8, and 0.6 * 1.414 = 0.85
    // when at 1.6.
    Quaternion turned = Quaternion::euler(0, 45, 0);
    struct Case {
        const char* name;
        Shape a, b;
        bool overlaps;
    };
    // Shape::box takes half sizes, unlike BoxCollider::size, and Shape::capsule a centre, half its
    // axis and a radius. Boxes with half size 1 touch at a distance of 2, and mere touching is no
    // overlap. For the spheres by the corner the gap to the edge at (1, 1) is sqrt(0.5) = 0.71,
    // between the radii 0.6 and 0.8.
    const std::vector<Case> cases = {
        {"boxes apart", Shape::box({}, none, {1, 1, 1}), Shape::box({2.5f, 0, 0}, none, {1, 1, 1}), false},
        {"boxes sharing a face", Shape::box({}, none, {1, 1, 1}), Shape::box({2, 0, 0}, none, {1, 1, 1}), false},
        {"boxes overlapping", Shape::box({}, none, {1, 1, 1}), Shape::box({1.9f, 0.5f, 0}, none, {1, 1, 1}), true},
        // Turned by 45 degrees, the box's corner reaches x = 1.41.
        {"turned box corner inside", Shape::box({}, turned, {1, 1, 1}), Shape::box({2.3f, 0, 0}, none, {1, 1, 1}), true},
        {"turned box corner short", Shape::box({}, turned, {1, 1, 1}), Shape::box({2.5f, 0, 0}, none, {1, 1, 1}), false},
        // Bounds overlap, the solids do not: the turned box's edge faces the other box's corner.
        {"turned box beside a corner", Shape::box({}, turned, {1, 1, 1}), Shape::box({1.8f, 0, 1.8f}, none, {1, 1, 1}),
         false},
        {"turned box edge on a corner", Shape::box({}, turned, {1, 1, 1}), Shape::box({1.6f, 0, 1.6f}, none, {1, 1, 1}),
         true},
        {"sphere off a corner", Shape::box({}, none, {1, 1, 1}), Shape::sphere({1.5f, 1.5f, 0}, 0.6f), false},
        {"sphere on a corner", Shape::box({}, none, {1, 1, 1}), Shape::sphere({1.5f, 1.5f, 0}, 0.8f), true},
        {"sphere centre inside box", Shape::sphere({0.2f, 0, 0}, 0.1f), Shape::box({}, none, {1, 1, 1}), true},
        {"spheres apart", Shape::sphere({}, 1), Shape::sphere({2.1f, 0, 0}, 1), false},
        {"spheres overlapping", Shape::sphere({}, 1), Shape::sphere({1.9f, 0, 0}, 1), true},
        {"capsule lying above a box", Shape::box({}, none, {1, 1, 1}), Shape::capsule({0, 1.6f, 0}, {3, 0, 0}, 0.5f), false},
        {"capsule lying on a box", Shape::box({}, none, {1, 1, 1}), Shape::capsule({0, 1.4f, 0}, {3, 0, 0}, 0.5f), true},
        {"capsule end in a box", Shape::capsule({2.2f, 0, 0}, {1.5f, 0, 0}, 0.5f), Shape::box({}, none, {1, 1, 1}), true},
        {"capsules crossing near", Shape::capsule({}, {2, 0, 0}, 0.5f), Shape::capsule({0, 0.9f, 0}, {0, 0, 2}, 0.5f), true},
        {"capsules crossing apart", Shape::capsule({}, {2, 0, 0}, 0.5f), Shape::capsule({0, 1.1f, 0}, {0, 0, 2}, 0.5f), false},
        {"sphere beside capsule", Shape::sphere({0.8f, 1.5f, 0}, 0.5f), Shape::capsule({}, {0, 2, 0}, 0.5f), true},
        {"sphere past capsule end", Shape::sphere({0, 3.1f, 0}, 0.5f), Shape::capsule({}, {0, 2, 0}, 0.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlap(c.a, c.b), c.overlaps);
        EXPECT_EQ(overlap(c.b, c.a), c.overlaps);
        if (c.overlaps) {
            // A search that first compares bounds would lose an overlap whose bounds do not meet.
            // The reverse may happen, as with the turned box beside a corner.
            EXPECT_TRUE(c.a.bounds().intersects(c.b.bounds()));
        }
    }
}

TEST(PhysicsShapes, PenetrationPointsFromTheFirstSolidToTheSecond) {
    // The last vector is half the size, so the top face lies at 0 and the depth is how far the
    // other solid reaches below it: the box at 0.3 with half size 0.5 gives 0.2.
    Shape floor = Shape::box({0, -0.5f, 0}, Quaternion::identity(), {5, 0.5f, 5});
    struct Case {
        const char* name;
        Shape other;
        float depth;
    };
    // With its centre already under the surface the last sphere must still be pushed up, not down:
    // 0.2 + 0.5 = 0.7.
    const std::vector<Case> cases = {
        {"sphere", Shape::sphere({1, 0.4f, 0}, 0.5f), 0.1f},
        {"box", Shape::box({1, 0.3f, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}), 0.2f},
        {"capsule", Shape::capsule({1, 0.9f, 0}, {0, 0.5f, 0}, 0.5f), 0.1f},
        {"sphere centre below the surface", Shape::sphere({1, -0.2f, 0}, 0.5f), 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Penetration p;
        ASSERT_TRUE(penetrate(floor, c.other, p));
        expectNear(p.normal, Vector3::up(), 1e-4f);
        EXPECT_NEAR(p.depth, c.depth, 1e-3f);
        ASSERT_TRUE(penetrate(c.other, floor, p));
        expectNear(p.normal, -Vector3::up(), 1e-4f);
    }
}

TEST_F(PhysicsTest, BroadPhaseFindsExactlyTheOverlapsOfATestOfEveryPair) {
    std::uint32_t seed = 12345;
    auto next = [&](float lo, float hi) {
        // Unsigned arithmetic wraps, which keeps the sequence well defined. The upper 24 bits
        // divided by 2^24 give a share from 0 up to but not including 1, and 24 bits fit a float
        // exactly.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<GameObject*> zones, walkers;
    for (int i = 0; i < 300; ++i) {
        GameObject& z = zone("zone", {next(-20, 20), next(-3, 3), next(-20, 20)},
                             {next(0.5f, 4), next(0.5f, 4), next(0.5f, 4)});
        z.transform().setEulerAngles({0, next(0, 90), 0});
        zones.push_back(&z);
    }
    // Spans the whole width of the field, from x = -30 to 30, so it can meet walkers that are far
    // from its centre.
    zones.push_back(&zone("long zone", {}, {60, 1, 1}));
    for (int i = 0; i < 40; ++i) {
        GameObject& w = walker("walker", {next(-20, 20), next(-3, 3), next(-20, 20)});
        w.getComponent<SphereCollider>()->radius = next(0.3f, 2);
        walkers.push_back(&w);
    }
    // One step is enough: each overlap gives its zone one enter. Zones have no body and walkers
    // are kinematic, so nothing moves and the shapes compared below are those the step saw.
    runPhysicsSteps(1);
    int expected = 0, found = 0;
    for (GameObject* z : zones) {
        for (GameObject* w : walkers)
            if (overlap(z->getComponent<Collider>()->placedShape(), w->getComponent<Collider>()->placedShape()))
                ++expected;
        // Counted on the zones only; the walkers get the same events, and adding those would
        // double the number.
        found += events(*z).enters;
    }
    EXPECT_GT(expected, 20);
    EXPECT_EQ(found, expected);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, RaycastsFindWhatATestOfEveryColliderFinds) {
    std::uint32_t seed = 99;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Collider*> colliders;
    for (int i = 0; i < 400; ++i) {
        GameObject& o = make("prop" + std::to_string(i));
        o.transform().setPosition({next(-30, 30), next(-2, 2), next(-30, 30)});
        o.transform().setEulerAngles({0, next(0, 90), 0});
        o.setLayer(i % 3);
        Collider* c = nullptr;
        if (i % 2 == 0) {
            auto& box = o.addComponent<BoxCollider>();
            box.size = {next(0.5f, 4), next(0.5f, 4), next(0.5f, 4)};
            c = &box;
        } else {
            c = &o.addComponent<SphereCollider>();
        }
        c->isTrigger = i % 7 == 0;
        if (i % 5 == 0) o.addComponent<Rigidbody>().isKinematic = true;
        colliders.push_back(c);
    }
    // The set changes the ways a level changes it: colliders moved, switched off and on again
    // (which registers them anew), bodies taken away.
    runPhysicsSteps(1);
    // Of 1, 5, 9, 13 and so on, all are switched off and 1, 9, 17 come back on, so 5, 13, 21
    // remain off. Every tenth has a body to switch off, as every fifth got one. No step follows,
    // so the casts must take in all these changes by themselves.
    for (int i = 0; i < 400; i += 3) colliders[i]->transform().translate({next(-5, 5), 0, next(-5, 5)});
    for (int i = 1; i < 400; i += 4) colliders[i]->setEnabled(false);
    for (int i = 1; i < 400; i += 8) colliders[i]->setEnabled(true);
    for (int i = 0; i < 400; i += 10) colliders[i]->getComponent<Rigidbody>()->setEnabled(false);

    int hits = 0;
    for (int ray = 0; ray < 200; ++ray) {
        SCOPED_TRACE(ray);
        Vector3 origin{next(-35, 35), next(-3, 3), next(-35, 35)};
        Vector3 direction = Vector3{next(-1, 1), next(-0.2f, 0.2f), next(-1, 1)}.normalized();
        const int mask = ray % 4 == 0 ? 0b101 : PhysicsWorld::allLayers;
        const TriggerHits triggers = ray % 3 == 0 ? TriggerHits::Collide : TriggerHits::Ignore;
        Collider* expected = nullptr;
        // Starts at the range of the cast below and shrinks with each hit, so later colliders have
        // to be closer.
        float nearest = 40;
        for (Collider* c : colliders) {
            if (!c->isActiveAndEnabled() || (c->isTrigger && triggers == TriggerHits::Ignore) ||
                !inLayerMask(c->gameObject().layer(), mask))
                continue;
            float distance = 0;
            Vector3 normal;
            if (raycast(c->placedShape(), origin, direction, nearest, distance, normal) &&
                (!expected || distance < nearest)) {
                expected = c;
                nearest = distance;
            }
        }
        RaycastHit hit;
        ASSERT_EQ(Physics::raycast(origin, direction, 40, mask, hit, triggers), expected != nullptr);
        if (!expected) continue;
        ++hits;
        EXPECT_EQ(hit.collider, expected);
        EXPECT_NEAR(hit.distance, nearest, 1e-4f);
    }
    EXPECT_GT(hits, 50);
}

TEST_F(PhysicsTest, RaycastSeesCollidersMovedWithTheirParentsBetweenSteps) {
    GameObject& cart = make("cart");
    GameObject& crate = make("crate", &cart);
    crate.addComponent<BoxCollider>();
    GameObject& gone = make("gone");
    gone.addComponent<BoxCollider>();
    runPhysicsSteps(1);
    // Moved, then destroyed and freed before the next cast: nothing of it is left to look at.
    gone.transform().setPosition({0, 0, 3});
    destroy(gone);
    // The destroy takes effect at the end of this frame. Left in place at z = 3, the object would
    // be hit first, at 2.5.
    runFrames(1);
    // Only the parent moves; the crate's collider has to follow without a step, and once more
    // between the two casts.
    cart.transform().setPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    cart.transform().setPosition({0, 0, 8});
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

TEST_F(PhysicsTest, OfTwoHitsAtOneDistanceTheFirstRegisteredWins) {
    GameObject& first = make("first");
    first.transform().setPosition({5, 0, 0});
    BoxCollider& a = first.addComponent<BoxCollider>();
    GameObject& second = make("second");
    second.transform().setPosition({5, 0, 0});
    second.addComponent<BoxCollider>();
    RaycastHit hit;
    // Both boxes fill the same space, so distance cannot decide and the order of registration
    // does.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &first);
    // Switched off and on again, it registers after the other one.
    a.setEnabled(false);
    a.setEnabled(true);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &second);
}

TEST_F(PhysicsTest, SwitchingManyZonesOffAtOnceEndsExactlyTheirOverlaps) {
    GameObject& player = walker("player", {});
    std::vector<GameObject*> zones;
    // The zones start at x = 0 and end at 0.78, each reaching 1 to either side, so all 40 hold the
    // player at 0.
    for (int i = 0; i < 40; ++i) zones.push_back(&zone("zone" + std::to_string(i), {0.02f * static_cast<float>(i), 0, 0}));
    runPhysicsSteps(2);
    for (int i = 0; i < 40; i += 2) zones[i]->getComponent<BoxCollider>()->setEnabled(false);
    // Read before another step: outside of a physics hook the exits come inside setEnabled itself.
    EXPECT_EQ(events(player).exits, 20);
    runPhysicsSteps(3);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events(*zones[i]).exits, i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(events(*zones[i]).stays, i % 2 == 0 ? 2 : 5);
    }
    EXPECT_EQ(events(player).exits, 20);
    EXPECT_EQ(events(player).stays, 40 * 2 + 20 * 3);
}

TEST_F(PhysicsTest, ACollidersBodyGoingAwayHandsItToTheBodyAbove) {
    GameObject& cart = make("cart");
    Rigidbody& cartBody = cart.addComponent<Rigidbody>();
    cartBody.isKinematic = true;
    GameObject& crate = make("crate", &cart);
    Rigidbody& crateBody = crate.addComponent<Rigidbody>();
    crateBody.isKinematic = true;
    Collider& box = crate.addComponent<BoxCollider>();
    // A collider belongs to the nearest enabled body, looking from its own object upwards through
    // the parents.
    EXPECT_EQ(box.attachedBody(), &crateBody);
    crateBody.setEnabled(false);
    EXPECT_EQ(box.attachedBody(), &cartBody);
    cartBody.setEnabled(false);
    EXPECT_EQ(box.attachedBody(), nullptr);
    crateBody.setEnabled(true);
    EXPECT_EQ(box.attachedBody(), &crateBody);
    // Only the crate's body is on; the collider changed hands three times and is still registered
    // once.
    EXPECT_EQ(app.physics().bodyCount(), 1);
    EXPECT_EQ(app.physics().colliderCount(), 1);
}

}  // namespace
