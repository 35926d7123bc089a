#include "kit/shooter/visual_events.h"

#include <vector>

#include <algorithm>
#include <string>

#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "kit/shooter/grenade.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

using kit::ImpactSurface;
using kit::VisualEvent;
using kit::VisualEvents;

class VisualEventsTest : public ShooterTest {};

// The record keeps only its last `capacity` events: reading from an old number gives what is kept,
// oldest first, and the count goes on.
TEST_F(VisualEventsTest, KeepsTheLastEventsInOrderAndNoMore) {
    VisualEvents& record = VisualEvents::current();
    const int made = static_cast<int>(VisualEvents::capacity) + 10;
    for (int i = 0; i < made; ++i) record.explosion({static_cast<float>(i), 0, 0}, 1);
    EXPECT_EQ(record.count(), static_cast<std::uint64_t>(made));
    std::vector<VisualEvent> kept = record.since(0);
    ASSERT_EQ(kept.size(), VisualEvents::capacity);
    EXPECT_FLOAT_EQ(kept.front().at.x, 10);
    EXPECT_FLOAT_EQ(kept.back().at.x, static_cast<float>(made - 1));
    std::vector<VisualEvent> lastTwo = record.since(record.count() - 2);
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_FLOAT_EQ(lastTwo[0].at.x, static_cast<float>(made - 2));
    EXPECT_TRUE(record.since(record.count()).empty());
}

// A shot is recorded from the gun's muzzle to where its ray ended, with the impact's look by what
// it struck: blood on an enemy, sparks off a metal wall, dust off wood and the ground (a floor
// facing up); a miss leaves no impact.
TEST_F(VisualEventsTest, AShotRecordsItsMuzzleEndAndTheImpactOfWhatItHit) {
    ground();
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& gun = addWeapon(list, 0);
    gun.gameObject().transform().setLocalPosition({0.25f, 0.3f, 0.5f});
    gun.fireRate = 100;
    gun.range = 50;
    kit::EnemyCharacter& target = enemy({0, 0, 10});
    target.sightRange = 0;
    // What a wall is made of is its collider's surface, whatever it is called.
    wall({-20, 1, 10}, {2, 2, 0.2f}).getComponent<engine::BoxCollider>()->surface = engine::Surface::Metal;
    engine::GameObject& planks = wall({20, 1, 10}, {2, 2, 0.2f});
    planks.setName("steel door");
    planks.getComponent<engine::BoxCollider>()->surface = engine::Surface::Wood;
    // Each impact leaves a copy of its look's effect template, facing out of the surface.
    for (ImpactSurface look : {ImpactSurface::Sparks, ImpactSurface::Dust, ImpactSurface::Blood})
        engine::TemplateLibrary::current().add({std::string(kit::impactEffectTemplate(look)), [](engine::GameObject& o) {
                                                    o.addComponent<engine::ParticleSystem>();
                                                }});
    runFrames(1);

    struct Case {
        const char* name;
        float yaw, pitch;  // turned from straight ahead
        bool hits;
        ImpactSurface surface;
    };
    const std::vector<Case> cases{
        {"enemy", 0, 4.57f, true, ImpactSurface::Blood},
        {"metal plate", -63.43f, 0, true, ImpactSurface::Sparks},
        {"wooden wall", 63.43f, 0, true, ImpactSurface::Dust},
        {"ground", 90, 30, true, ImpactSurface::Dust},
        {"sky", 180, -30, false, ImpactSurface::Dust},
    };
    VisualEvents& record = VisualEvents::current();
    for (const Case& c : cases) {
        rig.look(c.yaw, c.pitch);
        runFrames(1);
        const std::uint64_t before = record.count();
        ASSERT_TRUE(gun.fire(rig.aimOrigin(), rig.aimDirection())) << c.name;
        std::vector<VisualEvent> made = record.since(before);
        ASSERT_EQ(made.size(), c.hits ? 2u : 1u) << c.name;
        const VisualEvent& shot = made[0];
        EXPECT_EQ(shot.kind, VisualEvent::Kind::Shot) << c.name;
        EXPECT_TRUE(shot.byPlayer);
        EXPECT_LT(engine::distance(shot.at, gun.muzzle()), 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(shot.size, gun.damage);
        if (c.hits) {
            EXPECT_EQ(made[1].kind, VisualEvent::Kind::Impact) << c.name;
            EXPECT_EQ(made[1].surface, c.surface) << c.name;
            EXPECT_LT(engine::distance(made[1].at, shot.to), 1e-4f) << c.name;
            const std::string look(kit::impactEffectTemplate(c.surface));
            const engine::GameObject* effect = nullptr;
            for (engine::ParticleSystem* p : engine::World::current().findObjectsOfType<engine::ParticleSystem>())
                if (p->gameObject().name() == look && engine::distance(p->transform().position(), shot.to) < 1e-3f) effect = &p->gameObject();
            ASSERT_NE(effect, nullptr) << c.name << ": a copy of " << look << " where the bullet struck";
            EXPECT_GT(engine::dot(effect->transform().forward(), made[1].normal), 0.999f) << c.name;
        } else {
            EXPECT_NEAR(engine::distance(rig.aimOrigin(), shot.to), 50, 1e-3f) << "a miss ends at the range";
        }
        rig.look(-c.yaw, -c.pitch);
    }
}

// Each shot kicks the gun back towards the shooter, and within a moment it is back at its place,
// also when it is put away mid-kick.
TEST_F(VisualEventsTest, TheGunKicksBackAtEachShotAndReturns) {
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& gun = addWeapon(list, 0);
    const engine::Vector3 rest{0.25f, -0.25f, 0.5f};
    gun.transform().setLocalPosition(rest);
    runFrames(1);
    ASSERT_TRUE(gun.fire(rig.aimOrigin(), rig.aimDirection()));
    runFrames(1);
    EXPECT_LT(gun.transform().localPosition().z, rest.z - 0.01f) << "kicked back";
    runSeconds(kit::Weapon::kickSeconds + 0.05f);
    EXPECT_LT(engine::distance(gun.transform().localPosition(), rest), 1e-5f);
    runSeconds(1);
    ASSERT_TRUE(gun.fire(rig.aimOrigin(), rig.aimDirection()));
    runFrames(2);
    gun.gameObject().setActive(false);
    EXPECT_LT(engine::distance(gun.transform().localPosition(), rest), 1e-5f);
}

// Enemy shots and grenades are recorded too: an enemy's bullet flies from its rifle to the player;
// a grenade's explosion keeps its centre and radius and leaves a copy of its effect template.
TEST_F(VisualEventsTest, EnemyShotsAndGrenadeExplosionsAreRecorded) {
    ground();
    kit::PlayerRig& rig = player();
    kit::EnemyCharacter& e = enemy({0, 0, 5});
    e.alertTime = 0;
    VisualEvents& record = VisualEvents::current();
    std::vector<VisualEvent> shots;
    for (int frame = 0; frame < 120 && shots.empty(); ++frame) {
        const std::uint64_t before = record.count();
        runFrames(1);
        for (const VisualEvent& v : record.since(before))
            if (v.kind == VisualEvent::Kind::Shot) shots.push_back(v);
    }
    ASSERT_FALSE(shots.empty());
    EXPECT_FALSE(shots[0].byPlayer);
    EXPECT_GT(shots[0].at.z, 3.5f);
    EXPECT_LT(engine::distance(shots[0].to, rig.transform().position()), 0.5f);

    engine::GameObject& o = make("grenade");
    o.transform().setPosition({3, 0, 3});
    kit::Grenade& g = o.addComponent<kit::Grenade>();
    g.hurtsPlayer = false;
    g.explosionEffect = "Test Blast";
    engine::TemplateLibrary::current().add({"Test Blast", [](engine::GameObject& b) { b.addComponent<engine::ParticleSystem>(); }});
    const std::uint64_t before = record.count();
    g.explode();
    const auto systems = engine::World::current().findObjectsOfType<engine::ParticleSystem>();
    EXPECT_TRUE(std::any_of(systems.begin(), systems.end(), [](engine::ParticleSystem* p) {
        return p->gameObject().name() == "Test Blast" && engine::distance(p->transform().position(), {3, 0, 3}) < 1e-4f;
    })) << "the explosion's effect is left where the grenade was";
    std::vector<VisualEvent> boom = record.since(before);
    ASSERT_EQ(boom.size(), 1u);
    EXPECT_EQ(boom[0].kind, VisualEvent::Kind::Explosion);
    EXPECT_LT(engine::distance(boom[0].at, {3, 0, 3}), 1e-4f);
    EXPECT_FLOAT_EQ(boom[0].size, g.radius);
}

}  // namespace
