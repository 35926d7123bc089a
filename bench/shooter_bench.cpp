// Cost of a mission in play: the player rig and 20 enemies alerted and fighting it, and one shot.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/run/app.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"

using namespace engine;

namespace {

// A small mission: ground, a few walls and crates, the player in the middle and 20 enemies in a ring
// around it, some behind cover, all alerted. Nobody can die, so the fight goes on for the whole run.
struct Mission {
    // Members with initialisers are set before this body runs, so startingHitPoints can be used
    // here although it is declared further down. The order matters: scene first, then player, then
    // enemies, then the alert, and only then three seconds of play.
    explicit Mission(float enemyHitPoints = 1e7f) {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
        World& world = app.world();
        GameObject& ground = world.createObject("ground");
        // The box is 1 high and centred half a unit down, so its top lies at y = 0, where the
        // enemies' feet are placed.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
        for (int i = 0; i < 16; ++i) {
            GameObject& crate = world.createObject("crate");
            // A sixteenth of a full turn in radians, so the crates form an even ring: i = 4 gives
            // 1.5708, a quarter turn, and puts the crate at about (0, 1, 9).
            const float angle = static_cast<float>(i) * 0.3927f;
            crate.transform().setPosition({9 * std::cos(angle), 1, 9 * std::sin(angle)});
            crate.addComponent<BoxCollider>().size = {1.5f, 2, 1.5f};
        }
        world.createObject("registry").addComponent<kit::EnemyRegistry>();

        GameObject& rigObject = world.createObject("player");
        rigObject.assemble([&](GameObject& o) {
            o.setTag("Player");
            o.transform().setPosition({0, 1, 0});
            o.addComponent<Rigidbody>();
            o.addComponent<CapsuleCollider>().radius = 0.4f;
            auto& health = o.addComponent<kit::PlayerHealth>();
            health.maxHitPoints = health.hitPoints = startingHitPoints;
            GameObject& eye = world.createObject("camera", &o);
            eye.transform().setLocalPosition({0, 0.6f, 0});
            eye.addComponent<Camera>();
            auto& list = world.createObject("weapons", &o).addComponent<kit::WeaponList>();
            gun = &world.createObject("rifle", &list.gameObject()).addComponent<kit::Weapon>();
            gun->owned = true;
            // Close to the top of a signed 32-bit integer (2147483647) without passing it, so long
            // runs of shots do not empty the magazine.
            gun->ammo = gun->maxAmmo = gun->magazineSize = 2000000000;
            gun->fireRate = 0;  // no wait between shots: every call fires
            list.weapons.emplace_back(*gun);
            rig = &o.addComponent<kit::PlayerRig>();
            rig->cameraObject = eye;
            rig->weaponList = list;
            rig->readInput = false;
        });

        for (int i = 0; i < 20; ++i) {
            GameObject& o = world.createObject("enemy " + std::to_string(i));
            const float angle = static_cast<float>(i) * 0.31416f;
            // Odd enemies start at 14 and even ones at 24. Both are beyond the attackRange of 10
            // set below, so each has ground to cover first.
            const float radius = i % 2 ? 14.0f : 24.0f;
            o.transform().setPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
            o.assemble([&](GameObject& g) {
                auto& enemy = g.addComponent<kit::EnemyCharacter>();
                enemy.hitPoints = enemyHitPoints;
                enemy.attackRange = 10;
                enemy.alertTime = 0;
                auto& body = g.addComponent<CapsuleCollider>();
                // With its feet at y = 0 the capsule spans 0 to 1.6. The head sphere, centred at
                // 1.8 with radius 0.2, spans 1.6 to 2.0 and so rests on top without overlapping
                // the body.
                body.center = {0, 0.8f, 0};
                body.height = 1.6f;
                body.radius = 0.4f;
                g.addComponent<kit::HitLocation>();
                GameObject& head = world.createObject("head", &g);
                head.transform().setLocalPosition({0, 1.8f, 0});
                head.addComponent<SphereCollider>().radius = 0.2f;
                auto& location = head.addComponent<kit::HitLocation>();
                location.part = kit::BodyPart::Head;
                location.damageMultiplier = 2;
                enemies.push_back(&enemy);
            });
        }
        for (auto* e : enemies) e->alert();
        app.runSeconds(3);  // into the fight: some chasing, some shooting
    }

    App app;
    // A float holds every whole number up to 16,777,216, so 1e7 can still lose a single point. At
    // 1e8 neighbouring floats are 8 apart and small hits would vanish, which would defeat the
    // check that the player was hurt.
    float startingHitPoints = 1e7f;  // whole points stay exact in float
    kit::PlayerRig* rig = nullptr;
    kit::Weapon* gun = nullptr;
    std::vector<kit::EnemyCharacter*> enemies;
};

// Times one frame per iteration, after making sure that all 20 enemies are chasing or attacking,
// since idle ones would make the frame look cheaper. The closing check compares with the points
// the player was built with, so damage taken before the timing counts too.
void BM_MissionFrame20Enemies(benchmark::State& state) {
    Mission mission;
    int fighting = 0;
    for (auto* e : mission.enemies)
        if (e->state() == kit::EnemyState::Chasing || e->state() == kit::EnemyState::Attacking) ++fighting;
    if (fighting != 20) {
        state.SkipWithError("not every enemy is in the fight");
        return;
    }
    for (auto _ : state) mission.app.frame();
    if (!(mission.rig->health->hitPoints < mission.startingHitPoints)) state.SkipWithError("the enemies did not fire");
}
BENCHMARK(BM_MissionFrame20Enemies)->Unit(benchmark::kMicrosecond);

void BM_Shot(benchmark::State& state) {
    Mission mission;
    // Aim at the nearest enemy's body.
    kit::EnemyCharacter* target = mission.enemies[1];
    // The 0.8 is the height of the body capsule's centre, so the aim goes to the middle of the
    // body. The rig is turned before its aim origin is read, so that the origin belongs to the new
    // facing.
    mission.rig->transform().lookAt(target->transform().position() + Vector3{0, 0.8f, 0});
    const Vector3 origin = mission.rig->aimOrigin();
    const Vector3 direction = (target->transform().position() + Vector3{0, 0.8f, 0} - origin).normalized();
    const float before = target->hitPoints;
    // No frame runs inside this loop, so the target stays where it was and the origin and
    // direction worked out once remain right for every shot.
    for (auto _ : state) {
        benchmark::DoNotOptimize(mission.gun->fire(origin, direction));
        // The floor of 1000 is enough as long as one shot takes less than that. Refilling only
        // below it leaves hitPoints lowered after most shots, which the check after the loop
        // relies on.
        if (target->hitPoints < 1000) target->hitPoints = 1e7f;  // it never dies: every shot hits
    }
    if (!(target->hitPoints < before) || !mission.gun->lastHit) state.SkipWithError("the shots hit nothing");
}
BENCHMARK(BM_Shot)->Unit(benchmark::kNanosecond);

}  // namespace
