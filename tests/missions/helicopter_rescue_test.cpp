/*
 * Plays the rescue of the pilot in jungle mission 4. Standing in the zone heals the pilot step by
 * step in physics time, and a full bar sets ispilotRescued; the frame updates then look for that
 * flag together with six kills and win the mission. The two conditions may be met in either order.
 * The pilot's death loses the mission instead, and whichever end comes first stands.
 */
#include "missions/helicopter_rescue.h"

#include <string>
#include <vector>

#include "tests/missions/mission_scene.h"

namespace {

using commando::gameManager;
using commando::HelicopterRescue;
using engine::Prefs;

class HelicopterRescueTest : public MissionSceneTest {
protected:
    // The player is held still so that it stays where putPlayer sets it. The frame at the end lets
    // the rescue component start before a test uses it.
    HelicopterRescue& openRescue() {
        openMission(4);
        holdPlayerStill();
        HelicopterRescue& rescue = zone<HelicopterRescue>("pilot place", {0, 1, 0}, "helicopterRescue");
        runFrames(1);
        return rescue;
    }
    // The zone counts as on while its collider is enabled; its object can stay active after the
    // healing.
    bool zoneOn() { return object("pilot place").getComponent<engine::SphereCollider>()->enabled(); }
};

TEST_F(HelicopterRescueTest, AtCreationThePilotIsThereOnTheMiniMap) {
    HelicopterRescue& rescue = openRescue();
    EXPECT_TRUE(active("pilot"));
    EXPECT_TRUE(object("pilot").getComponent<kit::MiniMapMarker>()->shown());
    EXPECT_FALSE(rescue.ispilotRescued);
    EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
}

TEST_F(HelicopterRescueTest, EnteringStartsTheHealingEffectAndLeavingHalfwayEmptiesTheBarAndBringsBackTheCircle) {
    openRescue();
    putPlayer({0, 1, 0});
    runPhysicsSteps(1);
    EXPECT_TRUE(active("healing effect"));
    EXPECT_FALSE(active("circle"));
    // With the step of entering, 51 of the 113 steps are done, so the bar is well filled but the
    // pilot is not yet healed.
    runPhysicsSteps(50);
    EXPECT_TRUE(active("bar"));
    EXPECT_GT(barFill(), 0.3f);

    // Far outside the zone. Leaving early throws the progress away and does not pause it, so the
    // next healing starts from an empty bar.
    putPlayer({0, 1, -100});
    runPhysicsSteps(1);
    EXPECT_FALSE(active("bar"));
    EXPECT_EQ(barFill(), 0.0f);
    EXPECT_FALSE(active("healing effect"));
    EXPECT_TRUE(active("circle"));
    EXPECT_TRUE(active("pilot"));
}

TEST_F(HelicopterRescueTest, AnEnemyIgnoredInsideAndLeavingAfterTheRescueLeavesTheCircleOff) {
    HelicopterRescue& rescue = openRescue();
    engine::GameObject& enemy = walker("enemy walker", {0, 1, 0});
    runPhysicsSteps(30);
    EXPECT_FALSE(active("healing effect")) << "only the player heals";
    EXPECT_FALSE(active("bar"));
    EXPECT_TRUE(active("circle"));

    // The pilot is healed while the enemy stands by; the enemy leaves afterwards.
    rescue.healingComplete = true;
    rescue.circleFx->setActive(false);
    // Leaving before the pilot is healed brings the circle back, as the test above shows. With
    // healingComplete set, an exit must leave it off.
    enemy.transform().setPosition({0, 1, 50});
    runPhysicsSteps(1);
    EXPECT_FALSE(active("circle"));
}

TEST_F(HelicopterRescueTest, HealingTakes113StepsAndWithFourKillsOnlyTheSixthKillCompletes) {
    HelicopterRescue& rescue = openRescue();
    gameManager::deathCount = 4;
    putPlayer({0, 1, 0});
    // One step short of a full bar, so that the next step alone makes the change.
    runPhysicsSteps(112);
    EXPECT_TRUE(active("pilot"));
    EXPECT_FALSE(rescue.ispilotRescued);
    runPhysicsSteps(1);
    EXPECT_FALSE(active("pilot")) << "the pilot is taken away";
    EXPECT_TRUE(rescue.ispilotRescued);
    EXPECT_TRUE(rescue.healingComplete);
    // With its collider off, the zone cannot start a second healing.
    EXPECT_FALSE(zoneOn());
    EXPECT_FALSE(active("bar"));
    EXPECT_FALSE(active("healing effect"));
    EXPECT_FALSE(active("circle"));
    // The rescue by itself does not win: with four kills the flag stays set and waits, however
    // many frames pass.
    runFrames(5);
    EXPECT_FALSE(active("complete panel"));

    gameManager::deathCount = 6;
    runFrames(1);
    EXPECT_TRUE(active("complete panel"));
    EXPECT_FALSE(rescue.ispilotRescued) << "cleared so that the win runs once";
}

TEST_F(HelicopterRescueTest, WithSixKillsFirstThePanelComesInTheFrameWhoseStepFillsTheBar) {
    openRescue();
    gameManager::deathCount = 6;
    putPlayer({0, 1, 0});
    runPhysicsSteps(112);
    EXPECT_FALSE(active("complete panel"));
    // One physics step per frame at most; the frame's updates follow its step.
    runPhysicsSteps(1);
    EXPECT_TRUE(active("complete panel"));
}

TEST_F(HelicopterRescueTest, ThePilotsDeathLosesWithTheFailureAdsAndSilencePaysNothingAndNeverCompletesAfter) {
    Prefs::setInt("Coins", 70);
    HelicopterRescue& rescue = openRescue();
    // Opening the scene may already have made ad calls, so the comparison below starts at this
    // count.
    const size_t adsBefore = adCalls().size();
    rescue.pilotDead();
    EXPECT_TRUE(logged("Pilot is dead now"));
    EXPECT_TRUE(active("fail panel"));
    EXPECT_FALSE(active("cross-hair"));
    EXPECT_EQ(std::vector<std::string>(adCalls().begin() + static_cast<long>(adsBefore), adCalls().end()),
              (std::vector<std::string>{"RemoveTopCenterBanner", "ShowTopCenterBanner", "ShowAdOnLevelFail"}));
    // 1.45 s and then 0.1 s more bracket the 1.5 s wait before the sound goes off.
    runSeconds(1.45f);
    EXPECT_EQ(volume(), 1.0f);
    runSeconds(0.1f);
    EXPECT_EQ(volume(), 0.0f);

    // Lost stays lost: a rescue and six kills afterwards pay nothing.
    rescue.ispilotRescued = true;
    gameManager::deathCount = 6;
    runFrames(2);
    EXPECT_FALSE(active("complete panel"));
    EXPECT_EQ(Prefs::getInt("Coins"), 70);
    EXPECT_EQ(Prefs::getInt("Level Completed"), 0);
}

TEST_F(HelicopterRescueTest, OnceWonThePilotsDeathChangesNothing) {
    HelicopterRescue& rescue = openRescue();
    rescue.ispilotRescued = true;
    gameManager::deathCount = 6;
    // The win is noticed in a frame's update, so it has to run before the pilot dies.
    runFrames(1);
    ASSERT_TRUE(active("complete panel"));
    // The call returns without any effect, not even its log line.
    rescue.pilotDead();
    EXPECT_FALSE(active("fail panel"));
    EXPECT_FALSE(logged("Pilot is dead now"));
}

}  // namespace
