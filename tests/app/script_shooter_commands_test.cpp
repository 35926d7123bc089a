/*
 * Runs the script commands for the player, the enemies and the spawner in a small shooter scene
 * and checks that they act through the game's own parts: trigger volumes, player health, the enemy
 * registry and its events, and the touch controls. The fixture builds the scene and counts deaths
 * from the events, so a kill shows up in the test's own counters as well as in the registry. A
 * command with bad arguments or without the part it needs makes run() return false; a walk that
 * falls short is only counted as a failed expectation, and the script goes on.
 */
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "engine/core/component_registry.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/shooter_components.h"
#include "kit/shooter/shooter_events.h"
#include "kit/touch_controls/touch_controls.h"
#include "tests/kit/shooter/shooter_fixture.h"

using namespace engine;

namespace {

// A trigger volume that counts the player going in and out.
class CountingZone : public Component {
    ENGINE_COMPONENT(CountingZone)
public:
    int entered = 0;
    int exited = 0;
    // Not listed as a field, so the test reads it from the component and not through a script.
    int staying = 0;
    void onTriggerEnter(Collider&) override { ++entered; }
    void onTriggerStay(Collider&) override { ++staying; }
    void onTriggerExit(Collider&) override { ++exited; }
    void listFields(FieldList& fields) override {
        COMMANDO_FIELD(fields, entered);
        COMMANDO_FIELD(fields, exited);
    }
};

class ShooterScripting : public ShooterTest {
protected:
    ShooterScripting() {
        kit::addShooterComponents(registry);
        registry.add<CountingZone>("test");
        ground();
        rig = &player({0, 1, 0});
        // Set before the two subscriptions below, which take it as their first argument.
        roll = &registry_();
        kit::ShooterEvents::current().onEnemyDied(*roll, [this](kit::EnemyCharacter&) { ++deaths; });
        kit::ShooterEvents::current().onHeadShotKill(*roll, [this](kit::EnemyCharacter&) { ++headShots; });
        first = &enemy({0, 0, 40});
        second = &enemy({5, 0, 40});
        GameObject& zoneObject = make("zone");
        zoneObject.transform().setPosition({20, 4, 20});  // in the air: the player would fall out
        auto& box = zoneObject.addComponent<BoxCollider>();
        box.isTrigger = true;
        // Around its centre at y 4 the box reaches from 2.5 to 5.5, above a player walking on the
        // ground; the walk test counts on that when it expects entered to be 0.
        box.size = {3, 3, 3};
        zone = &zoneObject.addComponent<CountingZone>();
        runFrames(2);
    }
    // The member named registry hides the base class method of that name, so the enemy registry is
    // reached through this one.
    kit::EnemyRegistry& registry_() { return ShooterTest::registry(); }

    bool run(const std::string& lines) {
        std::istringstream text(lines);
        return commando::runScriptLines(script, text);
    }

    // Makes a spawner that adds no enemies by itself, so the counts in a test change by just what
    // its spawn commands ask for. The new enemies appear at a point 30 units to the side.
    kit::EnemySpawner& spawner() {
        GameObject& o = make("spawner");
        kit::EnemySpawner* made = nullptr;
        o.assemble([&](GameObject& g) {
            made = &g.addComponent<kit::EnemySpawner>();
            made->templates = {enemyTemplate};
            GameObject& point = make("point");
            point.transform().setPosition({-30, 0, 0});
            made->spawnPoints = {point};
            made->count = 0;  // nothing on its own timer
            made->alertSpawned = false;
        });
        return *made;
    }

    ComponentRegistry registry;
    std::ostringstream out;
    commando::ScriptTally tally;
    commando::ScriptRun script{app, registry, "t.scenario", out, tally};
    // These pointers own nothing. The last test destroys the objects behind rig and roll, and
    // neither may be followed after that.
    kit::PlayerRig* rig = nullptr;
    kit::EnemyRegistry* roll = nullptr;
    kit::EnemyCharacter* first = nullptr;
    kit::EnemyCharacter* second = nullptr;
    CountingZone* zone = nullptr;
    int deaths = 0;
    int headShots = 0;
};

TEST_F(ShooterScripting, ThePlayerStaysInAZoneUntilLeaving) {
    ASSERT_TRUE(run("player enter CountingZone\n")) << out.str();
    // 30 frames are half a second, long enough for a player who was not held in the raised zone to
    // fall out of it.
    runFrames(30);
    EXPECT_EQ(zone->entered, 1);
    EXPECT_EQ(zone->exited, 0) << "half a second later the player is still inside";
    EXPECT_GT(zone->staying, 10);
    // Leaving puts the player back at the place held before entering; the frames let the zone
    // notice the exit before it is read.
    ASSERT_TRUE(run("expect CountingZone.entered 1\nplayer leave\nframes 5\nexpect CountingZone.exited 1\n")) << out.str();
    EXPECT_EQ(tally.failed, 0) << out.str();
    EXPECT_NEAR(rig->transform().position().x, 0, 0.1f) << "back where the player stood";
    EXPECT_NEAR(rig->transform().position().z, 0, 0.1f);
    runFrames(30);
    EXPECT_EQ(zone->entered, 1) << "not pulled back in";
    EXPECT_FALSE(run("player enter Rigidbody\n")) << "the player's own body is no zone";
    EXPECT_EQ(out.str(), "t.scenario:1: Rigidbody has no active trigger volume\n");
}

TEST_F(ShooterScripting, HitPointsGoThroughPlayerHealth) {
    kit::PlayerHealth& health = *rig->health;
    // 40 - 15 leaves 25, so the later hit of 30 is more than what is left.
    ASSERT_TRUE(run("player hp 40\nplayer damage 15\n")) << out.str();
    EXPECT_FLOAT_EQ(health.hitPoints, 25);
    EXPECT_FALSE(health.dead());
    ASSERT_TRUE(run("player damage 30\n"));
    EXPECT_TRUE(health.dead()) << "the hit that uses them up kills";
    // Waits just past the delay of the death panel, after which the game time stands still.
    runSeconds(kit::PlayerHealth::deathPanelDelay + 0.1f);
    EXPECT_EQ(Time::scale(), 0.0f) << "the death path ran";
}

TEST_F(ShooterScripting, KillGoesThroughHitLocationsAndTheRegistry) {
    struct Case {
        const char* line;
        int deaths;
        int headShots;
    };
    // The counts are running totals, so the order matters: a plain kill takes one enemy without a
    // head shot, then kill head takes the other with one.
    const std::vector<Case> cases = {{"kill", 1, 0}, {"kill head", 2, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(run(std::string(c.line) + "\n")) << out.str();
        EXPECT_EQ(deaths, c.deaths) << c.line;
        EXPECT_EQ(headShots, c.headShots) << c.line;
    }
    EXPECT_TRUE(first->dead());
    EXPECT_TRUE(second->dead());
    EXPECT_EQ(roll->characterCount(), 0);
    EXPECT_EQ(roll->deaths(), 2);
    // A kill without a number asks for one enemy, and with none left that is a fault, unlike kill
    // all.
    EXPECT_FALSE(run("kill\n"));
    EXPECT_EQ(out.str(), "t.scenario:1: kill 1: only 0 active enemies\n");
}

TEST_F(ShooterScripting, KillManyAtOnceAndSpawnMore) {
    spawner();
    runFrames(1);
    ASSERT_TRUE(run("spawn 3\n")) << out.str();
    runFrames(1);
    // Two enemies from the fixture and three spawned.
    EXPECT_EQ(roll->characterCount(), 5);
    ASSERT_TRUE(run("kill head 4\n")) << out.str();
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(headShots, 4);
    EXPECT_EQ(roll->characterCount(), 1);
    out.str("");
    // The number is checked against the living enemies before the first one is hit, so the one
    // left survives.
    EXPECT_FALSE(run("kill 2\n")) << "more than there are: nobody dies";
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(out.str(), "t.scenario:1: kill 2: only 1 active enemies\n");
    ASSERT_TRUE(run("spawn 2\n")) << out.str();
    runFrames(1);
    // One survivor and two new enemies bring the deaths from 4 to 7. The second kill all finds
    // nobody and still succeeds.
    ASSERT_TRUE(run("kill all\nkill all\n")) << "all of none is no fault";
    EXPECT_EQ(deaths, 7);
    EXPECT_EQ(roll->characterCount(), 0);
}

// walk goes through the touch controls: it turns the view with the look area and walks with the
// stick, and says where it stopped when it cannot get there.
TEST_F(ShooterScripting, WalkTakesThePlayerThereThroughTheTouchControls) {
    make("Controls").addComponent<kit::TouchControls>();
    rig->readInput = true;
    runFrames(1);
    // The fourth number is the time limit in seconds; the second walk leaves it out. Each walk
    // that arrives counts as a passed expectation.
    ASSERT_TRUE(run("walk -12 1 5 10\nwalk {CountingZone.transform.position}\n")) << out.str();
    EXPECT_EQ(tally.passed, 2) << out.str();
    EXPECT_EQ(tally.failed, 0) << out.str();
    const Vector3 at = rig->transform().position();
    EXPECT_NEAR(at.x, 20, 1.0f) << "level with the zone up in the air";
    EXPECT_NEAR(at.z, 20, 1.0f);
    EXPECT_NEAR(at.y, 1, 0.1f);

    // A wall across the way: the walk stops at it and the file goes on.
    wall({20, 1, 26}, {10, 2, 1});
    out.str("");
    // The wall is 1 deep around z 26, so its near face is at 25.5 and the player's centre stops at
    // 25.1, which is 40 - 25.1 = 14.9 short.
    ASSERT_TRUE(run("walk 20 1 40 10\nexpect CountingZone.entered 0\n"));
    EXPECT_EQ(tally.failed, 1);
    // rfind from position 0 tests only how the text begins, as the exact x where the player stops
    // is left open.
    EXPECT_EQ(out.str().rfind("t.scenario:1: expected walk to (20, 1, 40) within 10 s, got stopped at (", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find(", 1, 25.1), 14.9 m short, against wall\n"), std::string::npos) << out.str();
    EXPECT_NEAR(rig->transform().position().z, 25.1f, 0.05f) << "the capsule against the wall's face";

    // Against the target object itself counts as there.
    out.str("");
    // The player already touches the wall, so this walk passes and the failed count stays at 1.
    ASSERT_TRUE(run("walk BoxCollider@\"wall\" 10\n"));
    EXPECT_EQ(tally.failed, 1) << out.str();

    // Without the touch controls the player cannot walk.
    app.world().findObjectOfType<kit::TouchControls>()->gameObject().setActive(false);
    out.str("");
    // Hidden controls are a failed expectation and not a fault, so run() is still true; the two
    // malformed lines below return false.
    ASSERT_TRUE(run("walk 0 1 0 5\n"));
    EXPECT_EQ(out.str().rfind("t.scenario:1: expected walk to (0, 1, 0) within 5 s, got stopped at", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("the touch controls are hidden"), std::string::npos) << out.str();
    EXPECT_FALSE(run("walk\n"));
    EXPECT_FALSE(run("walk 1 2\n"));
}

TEST_F(ShooterScripting, WithoutTheirPartsTheCommandsCannotRun) {
    struct Case {
        std::string line;
        std::string message;
    };
    // The scene has a player and a registry here but no spawner, so the first case lacks its part
    // and the others fail on their arguments.
    const std::vector<Case> cases = {
        {"spawn 2", "t.scenario:1: no enemy spawner in the scene"},
        {"player jump", "t.scenario:1: usage: player enter TARGET, player leave, player hp VALUE or player damage AMOUNT"},
        {"player hp lots", "t.scenario:1: VALUE is a number from 0 to 1000000, not 'lots'"},
        {"kill head 1 2", "t.scenario:1: usage: kill [head] [N] or kill [head] all"},
        {"spawn 1.5", "t.scenario:1: N is a whole number, not '1.5'"},
    };
    for (const Case& c : cases) {
        out.str("");
        EXPECT_FALSE(run(c.line + "\n")) << c.line;
        EXPECT_EQ(out.str(), c.message + "\n") << c.line;
    }
    app.world().destroy(rig->gameObject());
    app.world().destroy(roll->gameObject());
    runFrames(1);
    // The same script object now reports both as absent, so the commands look for the player and
    // the registry when they run.
    for (const Case& c : std::vector<Case>{{"player leave", "t.scenario:1: no player in the scene"},
                                           {"kill", "t.scenario:1: no enemy registry in the scene"}}) {
        out.str("");
        EXPECT_FALSE(run(c.line + "\n")) << c.line;
        EXPECT_EQ(out.str(), c.message + "\n") << c.line;
    }
}

}  // namespace
