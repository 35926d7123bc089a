// Cost of the busiest mission kind in play: resisting enemies with 30 enemies brought in by a
// spawner, alerted and fighting a player who cannot die, the mission component, its alerts and
// the HUD counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/text.h"
#include "gameplay/game_manager.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/player_health.h"
#include "missions/resisting_enemies.h"

using namespace engine;

namespace {

// Builds one soldier for the spawner's template. The capsule's centre is half its height up, so it
// stands on the object's origin: 0.8 - 1.6 / 2 = 0.
void buildSoldier(GameObject& g) {
    auto& enemy = g.addComponent<kit::EnemyCharacter>();
    enemy.hitPoints = 1e7f;
    enemy.attackRange = 10;
    enemy.alertTime = 0;
    auto& body = g.addComponent<CapsuleCollider>();
    body.center = {0, 0.8f, 0};
    body.height = 1.6f;
    body.radius = 0.4f;
}

// Sets up the whole fight in its constructor, so that a benchmark can time frames of it straight
// away. The scene opens first because the objects made afterwards belong to it.
struct ResistingMission {
    ResistingMission() {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
        Prefs::setInt("LevelNumber", 3);  // the spawner announces each spawn to the mission
        World& world = app.world();
        GameObject& ground = world.createObject("ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height of the
        // spawn points.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
        registry = &world.createObject("registry").addComponent<kit::EnemyRegistry>();

        GameObject& player = world.createObject("player");
        player.assemble([&](GameObject& o) {
            o.setTag("Player");
            o.transform().setPosition({0, 1, 0});
            o.addComponent<Rigidbody>();
            o.addComponent<CapsuleCollider>().radius = 0.4f;
            health = &o.addComponent<kit::PlayerHealth>();
            // Both values come from startingHitPoints, so that the benchmark can later tell from
            // hitPoints whether any damage was done.
            health->maxHitPoints = health->hitPoints = startingHitPoints;
        });

        commando::gameManager::_enemyCountTxt = world.createObject("enemy count text").addComponent<Text>();
        GameObject& missionObject = world.createObject("resisting enemies");
        missionObject.setTag("resistingEnemies");
        mission = &missionObject.addComponent<commando::ResistingEnemies>();
        mission->missionAlertMessage = world.createObject("alert message");
        mission->missionAlertMessage->setActive(false);

        // 30 spawn points in a ring 12 to 20 m out.
        spawner = &world.createObject("spawner").addComponent<kit::EnemySpawner>();
        spawner->templates = {Template{"soldier", &buildSoldier}};
        for (int i = 0; i < 30; ++i) {
            GameObject& point = world.createObject("spawn point " + std::to_string(i));
            // 0.2094 is about 2 pi / 30, so the 30 points go once round the circle. Even ones lie
            // 20 m out and odd ones 12 m, all beyond the soldiers' attackRange of 10.
            const float angle = static_cast<float>(i) * 0.2094f;
            const float radius = i % 2 ? 12.0f : 20.0f;
            point.transform().setPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
            spawner->spawnPoints.emplace_back(point);
        }
        spawner->interval = 0;
        spawner->count = 30;
        app.frame();  // the spawner starts and reads the mission number
        spawner->spawn(30);
        app.runSeconds(3);  // into the fight
    }

    // Declared first, so the app is built before the other members and destroyed after them. The
    // pointers below refer to components in its world and own nothing.
    App app;
    // Member initialisers run before the constructor's body, which already reads this value for
    // the player's health.
    float startingHitPoints = 1e7f;
    kit::EnemyRegistry* registry = nullptr;
    kit::PlayerHealth* health = nullptr;
    kit::EnemySpawner* spawner = nullptr;
    commando::ResistingEnemies* mission = nullptr;
};

// Times single frames of the running fight. The setup, with its three simulated seconds, happens
// before the timed loop, and the checks around the loop reject a run that did not measure the full
// fight.
void BM_ResistingEnemiesFrame30Enemies(benchmark::State& state) {
    ResistingMission m;
    int fighting = 0;
    for (auto* e : m.registry->characters())
        if (e->state() == kit::EnemyState::Chasing || e->state() == kit::EnemyState::Attacking) ++fighting;
    // Checked before timing, because a soldier that is missing or idle would make the frames
    // cheaper and the result misleading.
    if (m.spawner->spawned() != 30 || fighting != 30 || commando::gameManager::totalEnemy != 30) {
        state.SkipWithError("not every spawned enemy is in the fight, or the alerts did not recount them");
        return;
    }
    for (auto _ : state) m.app.frame();
    // Compares with the health at the start of the setup, so damage done in the three seconds
    // before timing counts too.
    if (!(m.health->hitPoints < m.startingHitPoints)) state.SkipWithError("the enemies did not fire");
    if (m.mission->isLevelComplete) state.SkipWithError("the mission ended");
}
BENCHMARK(BM_ResistingEnemiesFrame30Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
