/*
 * Spawns enemies in the missions that warn of reinforcements and checks when the alert appears. A
 * mission component adds up the spawns in its class's static turn; at the threshold the count
 * starts over, the enemies are recounted for the HUD and the message shows for 2.5 s. Being
 * static, turn outlives a scene, and a new App starts it afresh.
 */
#include <string>
#include <vector>

#include "missions/detection_zone.h"
#include "missions/helicopter_rescue.h"
#include "missions/resisting_enemies.h"
#include "missions/watch_tower_mission.h"
#include "tests/missions/mission_scene.h"

namespace {

using commando::gameManager;
using commando::HelicopterRescue;
using commando::ResistingEnemies;

class MissionAlertsTest : public MissionSceneTest {
protected:
    // The jungle mission with its mission object and a spawner; the HUD counter reads 1 kill.
    template <class Mission>
    void openWithSpawner(int levelNumber, const std::string& tag) {
        // The scene comes first, since the mission and the spawner are put into it; the kill count
        // is set after the first frame, once the components have started.
        openMission(levelNumber);
        mission<Mission>(tag);
        spawner();
        runFrames(1);
        gameManager::deathCount = 1;
    }
    // Looked up on each call, because opening a scene again replaces the spawner.
    kit::EnemySpawner& theSpawner() { return *object("spawner").getComponent<kit::EnemySpawner>(); }
};

struct AlertCase {
    const char* name;
    int levelNumber;
    const char* tag;
    int spawnsPerAlert;
};

TEST_F(MissionAlertsTest, TheAlertComesOnEverySecondOrThirdSpawnWithTheEnemiesRecountedAndTurnOutlivesTheScene) {
    const std::vector<AlertCase> cases{{"resisting enemies", 3, "resistingEnemies", 2},
                                       {"helicopter rescue", 4, "helicopterRescue", 3}};
    for (const AlertCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.levelNumber == 3) openWithSpawner<ResistingEnemies>(c.levelNumber, c.tag);
        else openWithSpawner<HelicopterRescue>(c.levelNumber, c.tag);
        std::vector<int> alertedAt;
        // Two full rounds of the count. For a threshold of 2 the alerts are due at spawns 2 and 4,
        // for 3 at spawns 3 and 6.
        for (int spawn = 1; spawn <= 2 * c.spawnsPerAlert; ++spawn) {
            ASSERT_EQ(theSpawner().spawn(1), 1);
            // An earlier alert has been waited out by now, so an active message belongs to this
            // spawn.
            if (active("alert message")) {
                alertedAt.push_back(spawn);
                // The recount: the kill so far and every enemy standing now.
                EXPECT_EQ(gameManager::totalEnemy, 1 + spawn);
                // With one kill and one enemy per spawn, the first alert at threshold 2 reads 1/3
                // and the second 1/5.
                EXPECT_EQ(text("enemy count text"), "1/" + std::to_string(1 + spawn));
                runSeconds(2.45f);
                EXPECT_TRUE(active("alert message"));
                runSeconds(0.1f);
                EXPECT_FALSE(active("alert message")) << "hidden 2.5 s later";
            }
        }
        EXPECT_EQ(alertedAt, (std::vector<int>{c.spawnsPerAlert, 2 * c.spawnsPerAlert}));

        // One spawn short of the alert, then the scene is loaded again: the count goes on.
        for (int spawn = 1; spawn < c.spawnsPerAlert; ++spawn) theSpawner().spawn(1);
        EXPECT_FALSE(active("alert message"));
        if (c.levelNumber == 3) openWithSpawner<ResistingEnemies>(c.levelNumber, c.tag);
        else openWithSpawner<HelicopterRescue>(c.levelNumber, c.tag);
        // Together with the spawns made before the reload this reaches the threshold: 1 + 1 for
        // the resisting enemies, 2 + 1 for the rescue.
        theSpawner().spawn(1);
        EXPECT_TRUE(active("alert message")) << "the first spawn of the new scene completes the count";
        // Lets the message time out before the next case opens its scene.
        runSeconds(3);
    }
    EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
}

TEST_F(MissionAlertsTest, AnotherMissionNumberSendsTheSpawnsNowhere) {
    openMission(2);
    // The component is there but the level number is 2 and not its own 3, so the spawns must not
    // be counted.
    mission<ResistingEnemies>("resistingEnemies");
    spawner();
    runFrames(1);
    theSpawner().spawn(4);
    EXPECT_EQ(ResistingEnemies::turn, 0);
    EXPECT_FALSE(active("alert message"));
}

TEST_F(MissionAlertsTest, AFreshAppRunStartsEveryClassWideMissionValueAgain) {
    // Values other than the starting ones, so that both the reset and the return to them can be
    // seen.
    ResistingEnemies::turn = 1;
    HelicopterRescue::turn = 2;
    commando::TowerEscape::spotted = true;
    commando::WatchTowerMission::isSopttedByEnemies = true;
    {
        // Creating the inner App resets the static values, and destroying it at the closing brace
        // puts the outer ones back; the check after the block depends on that order.
        engine::App fresh;
        EXPECT_EQ(ResistingEnemies::turn, 0);
        EXPECT_EQ(HelicopterRescue::turn, 0);
        EXPECT_FALSE(commando::TowerEscape::spotted);
        EXPECT_FALSE(commando::WatchTowerMission::isSopttedByEnemies);
    }
    EXPECT_EQ(ResistingEnemies::turn, 1) << "the outer run gets its values back";
}

}  // namespace
