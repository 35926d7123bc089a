/*
 * Checks the night look that two missions give the scene, and follows the watch tower's detection
 * zone from the first step inside to the end of the mission. openTower() builds the mission, a
 * hidden group of two searchers and the zone; spotPlayer() then keeps the player inside just long
 * enough to be seen. The spotted state lives in statics on both the zone and the mission, and it
 * raises the kills needed from four to seven. The kill counters are static as well, so the tests
 * write them directly instead of fighting enemies.
 */
#include "missions/watch_tower_mission.h"

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "missions/detection_zone.h"
#include "missions/night_mission.h"
#include "tests/missions/mission_scene.h"

namespace {

using commando::gameManager;
using commando::TowerEscape;
using commando::WatchTowerMission;
using engine::Prefs;

class WatchTowerTest : public MissionSceneTest {
protected:
    // The desert's watch tower with one detection zone at the origin and its searching troops: two
    // enemies, inactive until the player is spotted.
    WatchTowerMission& openTower(int completedBefore = 0) {
        // Stored progress is written before the mission opens, so the outcome does not depend on
        // what an earlier test left behind.
        Prefs::setInt("Level Completed", completedBefore);
        openMission(1, "desert testing");
        holdPlayerStill();
        WatchTowerMission& tower = mission<WatchTowerMission>("watchTowerMission");
        engine::GameObject& troops = make("searching troops");
        for (int i = 0; i < 2; ++i) {
            // As children of the troops object, both searchers appear when it is activated. They
            // stand far from the zone with a sightRange of 0, so they play no part beyond being
            // counted.
            engine::GameObject& soldier = make("searcher " + std::to_string(i), &troops);
            soldier.transform().setPosition({300, 0, 300});
            soldier.addComponent<kit::EnemyCharacter>().sightRange = 0;
        }
        troops.setActive(false);
        zone<TowerEscape>("detection zone", {0, 1, 0}, "Untagged", [&](TowerEscape& z) {
            z.searchingTroops = troops;
            z.gameObject().addComponent<kit::MiniMapMarker>();
        });
        runFrames(1);
        return tower;
    }
    void spotPlayer() {
        putPlayer({0, 1, 0});
        // 42 is the exact number of steps needed to be spotted. The single step after moving away
        // lets the zone register that the player has left.
        runPhysicsSteps(42);
        putPlayer({0, 1, -100});
        runPhysicsSteps(1);
    }
};

// A colour channel as its byte.
float byte(int value) { return static_cast<float>(value) / 255.0f; }

TEST_F(WatchTowerTest, CreatedItGivesTheSceneTheWatchTowersNightLook) {
    WatchTowerMission& tower = openTower();
    const engine::RenderSettings& look = engine::RenderSettings::current();
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogMode, engine::FogMode::Exponential);
    // The channels are compared as bytes over 255: 0x2B is 43, and 43 / 255 is about 0.169.
    EXPECT_NEAR(look.fogColor.r, byte(0x2B), 1e-6);
    EXPECT_NEAR(look.fogColor.g, byte(0x81), 1e-6);
    EXPECT_NEAR(look.fogColor.b, byte(0x92), 1e-6);
    EXPECT_EQ(look.fogColor.a, 1.0f);
    EXPECT_EQ(tower.newCol.g, look.fogColor.g);
    EXPECT_EQ(look.ambientMode, engine::AmbientMode::Trilight);
    EXPECT_EQ(look.ambientSkyColor, (engine::Color{0.06666667f, 0.1803922f, 0.3764706f, 1}));
    EXPECT_EQ(look.ambientEquatorColor, (engine::Color{0.348f, 0.4948f, 0.63987f, 1}));
    EXPECT_EQ(look.ambientGroundColor, (engine::Color{0.06666667f, 0.1019608f, 0.2156863f, 1}));
    EXPECT_EQ(look.skybox, tower._nightPurpleSkyBox);
    EXPECT_FALSE(active("desert day light"));
    EXPECT_TRUE(active("desert night light"));
    EXPECT_EQ(look.fogDensity, 0.005f);
}

TEST_F(WatchTowerTest, TheNightMissionLookChangesFogColourSkyAndLightsButNotTheSwitchesAndModes) {
    openMission(1);
    engine::RenderSettings& look = engine::RenderSettings::current();
    // These three values differ from what the watch tower sets (fog on, Exponential, Trilight), so
    // a write by the night mission would show in the last three checks.
    look.fog = false;
    look.fogMode = engine::FogMode::Linear;
    look.ambientMode = engine::AmbientMode::Flat;
    commando::NightMission& night = mission<commando::NightMission>("Untagged");
    EXPECT_NEAR(look.fogColor.r, byte(0x30), 1e-6);
    EXPECT_NEAR(look.fogColor.g, byte(0x46), 1e-6);
    EXPECT_NEAR(look.fogColor.b, byte(0x87), 1e-6);
    EXPECT_EQ(look.ambientSkyColor, (engine::Color{0.3803f, 0.6235f, 0.9058f, 1}));
    EXPECT_EQ(look.skybox, night._nightPurpleSkyBox);
    EXPECT_FALSE(active("desert day light"));
    EXPECT_TRUE(active("desert night light"));
    EXPECT_EQ(look.fogDensity, 0.012f);
    EXPECT_FALSE(look.fog);
    EXPECT_EQ(look.fogMode, engine::FogMode::Linear);
    EXPECT_EQ(look.ambientMode, engine::AmbientMode::Flat);
}

TEST_F(WatchTowerTest, TheDetectionZoneSpotsAfter42StepsAndNeverFillsAgainInThatRun) {
    WatchTowerMission& tower = openTower();
    putPlayer({0, 1, 0});
    // A full bar alone is not enough: the fill reaches its limit by step 41, and the spotting
    // follows on step 42.
    runPhysicsSteps(41);
    EXPECT_FALSE(TowerEscape::spotted);
    EXPECT_FLOAT_EQ(barFill(), 1.0f) << "41 steps of 0.025, clamped";
    runPhysicsSteps(1);
    EXPECT_TRUE(TowerEscape::spotted);
    EXPECT_TRUE(WatchTowerMission::isSopttedByEnemies);
    EXPECT_TRUE(logged("You are spotted....!!!"));
    EXPECT_FALSE(active("bar"));
    EXPECT_TRUE(active("searching troops"));
    EXPECT_TRUE(active("alert message"));
    EXPECT_EQ(object("detection zone").getComponent<kit::MiniMapMarker>(), nullptr) << "the map icon is gone";

    // Standing on, leaving and coming back: the bar stays off.
    runPhysicsSteps(60);
    putPlayer({0, 1, -100});
    runPhysicsSteps(1);
    putPlayer({0, 1, 0});
    runPhysicsSteps(60);
    EXPECT_FALSE(active("bar"));
    EXPECT_EQ(log().count("You are spotted....!!!"), 1);
    (void)tower;
}

TEST_F(WatchTowerTest, LeavingTheZoneEmptiesTheBarAndAnEnemyInsideDoesNothing) {
    openTower();
    walker("enemy walker", {0, 1, 0});
    // 60 steps are more than the 42 that would get the player spotted, so an enemy that counted
    // would have been noticed by now.
    runPhysicsSteps(60);
    EXPECT_FALSE(active("bar"));
    putPlayer({0, 1, 0});
    // 30 steps fill the bar to 30 * 0.025 = 0.75. If leaving kept that progress, the later 41
    // steps would make 71 in all, well past the 42 needed.
    runPhysicsSteps(30);
    putPlayer({0, 1, -100});
    runPhysicsSteps(1);
    EXPECT_FALSE(active("bar"));
    EXPECT_EQ(barFill(), 0.0f);
    putPlayer({0, 1, 0});
    runPhysicsSteps(41);
    EXPECT_FALSE(TowerEscape::spotted) << "progress starts again from 0";
}

TEST_F(WatchTowerTest, SpottedWithTwoKillsTheAlertRecountsTheTroopsAndOnlyTheSeventhKillCompletesWithoutRating) {
    openTower(7);  // completing this mission would make it the last one
    gameManager::deathCount = 2;
    gameManager::totalEnemy = 4;
    spotPlayer();
    EXPECT_TRUE(active("alert message"));
    runSeconds(2.4f);
    EXPECT_EQ(gameManager::totalEnemy, 4) << "recounted only as the alert hides";
    runSeconds(0.2f);
    EXPECT_FALSE(active("alert message"));
    // The new total is the two kills already made plus the two searchers that are now active.
    EXPECT_EQ(gameManager::totalEnemy, 2 + 2);
    EXPECT_EQ(text("enemy count text"), "2/4");

    // Four kills complete the mission for a player who was never spotted, as the retry test shows.
    // After being spotted the same count must leave it running.
    gameManager::deathCount = 4;
    runFrames(3);
    EXPECT_FALSE(active("complete panel"));
    gameManager::deathCount = 7;
    runFrames(1);
    EXPECT_TRUE(active("complete panel"));
    EXPECT_EQ(Prefs::getInt("Level Completed"), 7) << "LevelNumber 1 raises 6 only";
    EXPECT_FALSE(active("rate us panel"));
    EXPECT_TRUE(active("cross-hair"));
    runSeconds(1.6f);
    EXPECT_EQ(engine::Time::scale(), 0.0f);
}

TEST_F(WatchTowerTest, RetryingInTheSameRunStartsUnspottedWithTheTargetOfFour) {
    openTower();
    spotPlayer();
    // Asserted first, so that the false readings after reopening prove a reset and not a flag that
    // was never set.
    ASSERT_TRUE(WatchTowerMission::isSopttedByEnemies);
    openTower();
    EXPECT_FALSE(WatchTowerMission::isSopttedByEnemies);
    EXPECT_FALSE(TowerEscape::spotted);
    gameManager::deathCount = 4;
    runFrames(1);
    EXPECT_TRUE(active("complete panel"));
}

}  // namespace
