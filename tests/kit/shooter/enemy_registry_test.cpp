/*
 * Checks that the registry's count follows the enemies as they spawn, die, are switched off or
 * destroyed, and that spawners add them on time. Most tests share the fixture's app, and some use
 * a helper that builds a two-point spawner and counters fed by the death and head-shot events. The
 * mission test builds its own app for each level number and counts the messages sent to tagged
 * objects.
 */
#include "kit/shooter/enemy_registry.h"

#include <string>
#include <vector>

#include "engine/services/stored_settings.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/shooter_events.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

// Counts the alerts its mission object is sent.
class AlertCounter : public engine::Component {
    ENGINE_COMPONENT(AlertCounter)
public:
    int alerts = 0;
    void onCreated() override {
        answer("showAlertMessage", [this](const engine::Value&) { ++alerts; });
    }
};

class EnemyRegistryTest : public ShooterTest {
protected:
    // Builds a spawner that uses its points in turn, {100, 0, 0} first and then {-100, 0, 0}. The
    // pointer made is null until the callback has run, so assemble must call it before it returns.
    // The wave test still changes waveSize afterwards, before it runs a frame.
    kit::EnemySpawner& spawner(int count, float interval) {
        engine::GameObject& o = make("spawner");
        kit::EnemySpawner* made = nullptr;
        o.assemble([&](engine::GameObject& g) {
            auto& s = g.addComponent<kit::EnemySpawner>();
            s.templates = {enemyTemplate};
            engine::GameObject& a = make("point a");
            a.transform().setPosition({100, 0, 0});
            engine::GameObject& b = make("point b");
            b.transform().setPosition({-100, 0, 0});
            s.spawnPoints = {a, b};
            s.count = count;
            s.interval = interval;
            s.alertSpawned = false;
            made = &s;
        });
        return *made;
    }

    int deathEvents = 0;
    int headShotEvents = 0;
    // The subscriptions end with owner, while the lambdas write to this fixture's counters. A
    // head-shot kill raises both counts, a plain one only deathEvents.
    void listen(const engine::Object& owner) {
        kit::ShooterEvents::current().onEnemyDied(owner, [this](kit::EnemyCharacter&) { ++deathEvents; });
        kit::ShooterEvents::current().onHeadShotKill(owner, [this](kit::EnemyCharacter&) { ++headShotEvents; });
    }
};

TEST_F(EnemyRegistryTest, CountsItsLivingCharactersAcrossSpawnsAndDeaths) {
    kit::EnemyRegistry& roll = registry();
    listen(roll);
    kit::EnemyCharacter& standing = enemy({0, 0, 50});
    kit::EnemySpawner& s = spawner(3, 1.0f);
    runFrames(1);
    EXPECT_EQ(roll.characterCount(), 1);
    // The extra 0.05 s puts the checks just past a spawn: copies come at about 1, 2 and 3 s, and
    // the counts are read at about 1.05, 3.05 and 6.05 s.
    runSeconds(1.05f);
    EXPECT_EQ(roll.characterCount(), 2);
    runSeconds(2.0f);
    EXPECT_EQ(roll.characterCount(), 4);
    runSeconds(3.0f);
    EXPECT_EQ(roll.characterCount(), 4) << "the spawner stops at its count";
    EXPECT_EQ(s.spawned(), 3);

    kit::killEnemy(standing, false);
    EXPECT_EQ(roll.characterCount(), 3);
    EXPECT_EQ(deathEvents, 1);
    EXPECT_EQ(headShotEvents, 0);
    kit::killEnemy(*roll.characters().front(), true);
    EXPECT_EQ(roll.characterCount(), 2);
    EXPECT_EQ(deathEvents, 2);
    EXPECT_EQ(headShotEvents, 1);

    EXPECT_EQ(s.spawn(2), 2) << "spawning on demand goes past the count";
    EXPECT_EQ(roll.characterCount(), 4);
    // Three timed copies plus two on demand. The fifth has index 4, and 4 % 2 = 0 gives the first
    // point, which the position check below relies on.
    EXPECT_EQ(s.spawned(), 5);
    // The copies stand at the points in turn.
    EXPECT_EQ(roll.characters().back()->transform().position(), (engine::Vector3{100, 0, 0}));
}

TEST_F(EnemyRegistryTest, ADestroyedOrDeactivatedCharacterLeavesTheRollWithoutADeath) {
    kit::EnemyRegistry& roll = registry();
    listen(roll);
    kit::EnemyCharacter& a = enemy({0, 0, 50});
    kit::EnemyCharacter& b = enemy({0, 0, 60});
    EXPECT_EQ(roll.characterCount(), 2);
    a.gameObject().setActive(false);
    EXPECT_EQ(roll.characterCount(), 1);
    a.gameObject().setActive(true);
    EXPECT_EQ(roll.characterCount(), 2);
    engine::destroy(b.gameObject());
    runFrames(1);
    EXPECT_EQ(roll.characterCount(), 1);
    EXPECT_EQ(deathEvents, 0);
}

TEST_F(EnemyRegistryTest, ASubscriberThatIsGoneIsNotCalled) {
    registry();
    engine::GameObject& listener = make("listener");
    // The AlertCounter serves only as the owner of the subscriptions here; its own count is not
    // read.
    listen(listener.addComponent<AlertCounter>());
    engine::destroy(listener);
    runFrames(1);
    kit::killEnemy(enemy({0, 0, 50}), true);
    EXPECT_EQ(deathEvents, 0);
    EXPECT_EQ(headShotEvents, 0);
}

TEST_F(EnemyRegistryTest, EachSpawnAlertsTheMissionOfMissionsThreeAndFour) {
    struct Case {
        int levelNumber;
        int resisting, helicopter;
    };
    for (const Case& c : std::vector<Case>{{3, 2, 0}, {4, 0, 2}, {2, 0, 0}, {0, 0, 0}}) {
        engine::App run;
        run.scenes().add("test", 100, [](engine::Scene&) {});
        run.scenes().openNow("test");
        // Stored before the spawner is built, whose LevelNumber must end up the same. The fresh
        // app and objects of each case start the alert counts at 0 again.
        engine::Prefs::setInt("LevelNumber", c.levelNumber);
        engine::GameObject& resisting = run.world().createObject("resisting");
        resisting.setTag("resistingEnemies");
        auto& r = resisting.addComponent<AlertCounter>();
        engine::GameObject& rescue = run.world().createObject("rescue");
        rescue.setTag("helicopterRescue");
        auto& h = rescue.addComponent<AlertCounter>();
        run.world().createObject("registry").addComponent<kit::EnemyRegistry>();
        engine::GameObject& o = run.world().createObject("spawner");
        kit::EnemySpawner* s = nullptr;
        o.assemble([&](engine::GameObject& g) {
            s = &g.addComponent<kit::EnemySpawner>();
            s->templates = {enemyTemplate};
            s->spawnPoints = {rescue};
            // Two copies 0.5 s apart are both out by about 1 s, well within the 2 s run, so the
            // matching mission's object gets two alerts, one for each copy.
            s->count = 2;
            s->interval = 0.5f;
        });
        run.runSeconds(2);
        EXPECT_EQ(s->LevelNumber, c.levelNumber);
        EXPECT_EQ(s->spawned(), 2);
        EXPECT_EQ(r.alerts, c.resisting) << "mission " << c.levelNumber;
        EXPECT_EQ(h.alerts, c.helicopter) << "mission " << c.levelNumber;
    }
}

}  // namespace

namespace {

// Every interval a wave of waveSize copies, up to count in all.
TEST_F(EnemyRegistryTest, SpawnersBringTheirEnemiesInWaves) {
    kit::EnemyRegistry& roll = registry();
    kit::EnemySpawner& s = spawner(7, 2.0f);
    // Seven copies in waves of three come as 3, 3 and 1, at about 2, 4 and 6 s. Nothing comes at
    // the start, and waves() stays at 3 once the count is used up.
    s.waveSize = 3;
    runFrames(1);
    EXPECT_EQ(roll.characterCount(), 0);
    runSeconds(2.05f);
    EXPECT_EQ(roll.characterCount(), 3);
    EXPECT_EQ(s.waves(), 1);
    runSeconds(2.0f);
    EXPECT_EQ(roll.characterCount(), 6);
    runSeconds(2.0f);
    EXPECT_EQ(roll.characterCount(), 7) << "the last wave is what the count leaves";
    runSeconds(4.0f);
    EXPECT_EQ(roll.characterCount(), 7);
    EXPECT_EQ(s.waves(), 3);
}

}  // namespace
